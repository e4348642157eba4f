// The shipped Slingshot levels (assets/scenes/LEVELn.json) keep the level form: the referee's
// numbers match the level, the reward ball sorts last, a tap cannot throw the waiting ball, the
// towers stand when left alone with no bottle counted, and the stored solution earns three stars.
#include "core/global.h"
#include "platform/scene/assets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "slingshot/game_manager.h"
#include "slingshot/sling_shot.h"
#include "tools/slingshot_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// The LEVELn scenes of the build list, by n.
std::vector<int> shippedLevels() {
  static const std::regex name("LEVEL([0-9]+)");
  std::vector<int> levels;
  AssetLibrary assets(TW_ASSET_DIR);
  for (const auto& scene : assets.buildScenes()) {
    std::smatch m;
    if (std::regex_match(scene, m, name)) levels.push_back(std::stoi(m[1].str()));
  }
  return levels;
}

// What a level shows on its first frame.
struct Form {
  int currentLevel = 0;
  int target = 0;
  int bottles = 0;
  int queued = 0;
  std::string rewardBall;
  std::vector<std::string> queuedNames;
  float waitFromForkMiddle = -1.0f;
};

// A piece of the level (a child of the build-up root), where the file puts it and where it was
// last seen.
struct Piece {
  std::string name;
  Ref<GameObject> object;
  Vec3 start{};
  Vec3 last{};
  bool gone = false;
};

Form formOf(const SLINGSHOT::GameManager& gm) {
  Form f;
  f.currentLevel = gm.currentLevel;
  f.target = gm.target;
  f.bottles = static_cast<int>(gm.pigs.size());
  f.queued = static_cast<int>(gm.birds.size());
  if (const GameObject* reward = gm.rewardBall.get()) f.rewardBall = reward->name();
  for (const auto& b : gm.birds) {
    if (const GameObject* ball = b.get()) f.queuedNames.push_back(ball->name());
  }
  if (const SlingShot* sling = gm.slingShot.get()) {
    const Transform* l = sling->leftSlingShootOrigin.get();
    const Transform* r = sling->rightSlingShootOrigin.get();
    const Transform* w = sling->birdWaitPosition.get();
    if (l && r && w) {
      const Vec3 a = l->position(), b = r->position(), p = w->position();
      f.waitFromForkMiddle = std::hypot(p.x - (a.x + b.x) * 0.5f, p.y - (a.y + b.y) * 0.5f);
    }
  }
  return f;
}

class ShippedSlingshotLevelTest : public ::testing::TestWithParam<int> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedSlingshotLevelTest);

TEST_P(ShippedSlingshotLevelTest, KeepsTheLevelFormAndStandsWhenLeftAlone) {
  const int n = GetParam();
  const std::string scene = tools::slingshotScene(n);
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  Form form;
  std::vector<Piece> pieces;
  int knocked = 0;
  // Left alone for ten seconds from the frame the level can be played (level 1: once its
  // tutorial is dismissed).
  const tools::SlingshotRun r = runner.play(scene, {}, [&](int frame) {
    if (frame == 1) {
      if (const SLINGSHOT::GameManager* gm = SLINGSHOT::GameManager::instance.get()) {
        form = formOf(*gm);
      }
      if (GameObject* root = GameObject::Find("LevelBuildup")) {
        for (Transform* child : root->transform().children()) {
          GameObject& o = child->gameObject();
          pieces.push_back({o.name(), Ref<GameObject>(&o), child->position(), child->position(),
                            false});
        }
      }
    }
    for (Piece& p : pieces) {
      const GameObject* o = p.object.get();
      p.gone = !o;
      if (o) p.last = o->transform().position();
    }
    knocked = Global::count;
    return false;
  });

  EXPECT_EQ(form.currentLevel, n);
  EXPECT_GE(form.bottles, 1);
  EXPECT_EQ(form.target, form.bottles) << "every bottle of the level must fall";
  EXPECT_GE(form.queued, 2);
  EXPECT_NE(form.rewardBall.find("reward"), std::string::npos)
      << "the ball that sorts last is the reward ball: " << form.rewardBall;
  for (const auto& name : form.queuedNames) EXPECT_EQ(name.find("reward"), std::string::npos);
  EXPECT_GE(form.waitFromForkMiddle, 0.0f) << "the slingshot's references are set";
  EXPECT_LE(form.waitFromForkMiddle, 0.5f) << "a tap on a button would throw the waiting ball";

  EXPECT_TRUE(r.ballResting) << "the first ball reached the slingshot";
  EXPECT_EQ(knocked, 0) << "a bottle fell (or stood on the ground) while nobody played";
  ASSERT_FALSE(pieces.empty());
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.name);
    EXPECT_FALSE(p.gone);
    EXPECT_LE(std::hypot(p.last.x - p.start.x, p.last.y - p.start.y), 0.05f)
        << "moved from where the level file puts it";
  }

  // Three stars are within reach: the stored solution leaves two balls.
  const fs::path file = fs::path(TW_ASSET_DIR) / "solutions" / "slingshot" / (scene + ".json");
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file);
  const nlohmann::json expect = nlohmann::json::parse(in).at("expect");
  EXPECT_EQ(expect.at("balls").get<int>(), form.queued);
  EXPECT_GE(expect.at("balls").get<int>() - expect.at("ballsUsed").get<int>(), 2);
  EXPECT_EQ(expect.at("stars").get<int>(), 3);
}

INSTANTIATE_TEST_SUITE_P(Forest, ShippedSlingshotLevelTest, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace tw::test
