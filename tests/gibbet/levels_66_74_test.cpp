// The last Gibbet levels as shipped. Level 68 is built around its two turrets, which the game
// places itself: the high one at (2.5, 2.8) and the double one at (2.5, -2.39), both turned to
// 168 degrees; each is back half a second after it is used, and their arrows reach the level's
// victims. Level 74 is the last level: its stored solution ends on the cleared panel, and the
// next-level button there says that all levels are finished.
#include "gibbet_fixture.h"

#include "app/session.h"
#include "gibbet/arrow.h"
#include "gibbet/arrow_helpers.h"
#include "gibbet/victim.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw::test {
namespace {

constexpr float kDegrees = 57.29578f;

class Level68Test : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    LevelsHandler_Gibbet::level = 68;  // as the level select opens it
    loadShipped("68");
  }

  // The victim of the level whose template is `kind` (its root's name).
  static Victim* victim(const std::string& name) {
    GameObject* o = GameObject::Find("Lvl68/" + name);
    return o ? o->GetComponent<Victim>() : nullptr;
  }

  // Checks a turret the game placed: where it stands, its angle, shown, under the level root.
  static void expectPlaced(GameObject* bow, Vec2 at, float angle) {
    ASSERT_NE(bow, nullptr);
    EXPECT_NEAR(bow->transform().position().x, at.x, 1e-4f);
    EXPECT_NEAR(bow->transform().position().y, at.y, 1e-4f);
    EXPECT_NEAR(bow->transform().eulerZ(), angle, 1e-3f);
    EXPECT_TRUE(bow->activeInHierarchy());
    ASSERT_NE(bow->transform().parent(), nullptr);
    EXPECT_EQ(bow->transform().parent()->gameObject().name(), "Lvl68");
  }

  // Sets `bow` off as an arrow crossing it does, and counts the frames until the spawner's
  // `obj` holds a new bow (the used one is gone 0.05 s after the hit, when it fires).
  template <typename Spawner>
  float secondsUntilBack(Spawner& spawner) {
    Ref<GameObject> used = spawner.obj.get();
    used->SendMessage("Damage");
    int frames = 0;
    int without = 0;
    while (used.get() || !spawner.obj.get()) {
      steps(1);
      ++frames;
      if (!spawner.obj.get()) ++without;
      if (frames > 120) break;
    }
    EXPECT_EQ(used.get(), nullptr) << "the used bow is gone";
    return static_cast<float>(without) * Time::fixedDeltaTime;
  }

  // The arrows in flight, with the direction they fly in (degrees).
  static std::vector<float> flyingArrowAngles() {
    std::vector<float> angles;
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      Arrow* a = o->GetComponent<Arrow>();
      if (!a || !a->isFiring || !o->activeInHierarchy()) continue;
      const Vec2 v = o->GetComponent<Rigidbody2D>()->velocity();
      angles.push_back(std::atan2(v.y, v.x) * kDegrees);
    }
    return angles;
  }
};

TEST_F(Level68Test, BothTurretsStandWhereTheLevelNeedsThemAndStayStill) {
  GameObject* spawners[] = {GameObject::Find("Lvl68/AutoBowSpawner"),
                            GameObject::Find("Lvl68/DoubleBowSpawner")};
  ASSERT_NE(spawners[0], nullptr);
  ASSERT_NE(spawners[1], nullptr);
  auto& high = *spawners[0]->GetComponent<ArrowHelpInstance>();
  auto& low = *spawners[1]->GetComponent<ArrowHelpInstance2>();
  EXPECT_EQ(high.obj2.get(), nullptr) << "one bow only on this level";
  expectPlaced(high.obj.get(), {2.5f, 2.8f}, 168.0f);
  expectPlaced(low.obj.get(), {2.5f, -2.39f}, 168.0f);
  ASSERT_NE(high.obj->GetComponent<ArrowHelper>(), nullptr);
  ASSERT_NE(low.obj->GetComponent<ArrowHelper2>(), nullptr);
  seconds(2.0f);
  EXPECT_NEAR(high.obj->transform().eulerZ(), 168.0f, 1e-3f) << "this level's bows do not turn";
  EXPECT_NEAR(low.obj->transform().eulerZ(), 168.0f, 1e-3f);
}

TEST_F(Level68Test, EachTurretIsBackHalfASecondAfterItIsUsedAndItsArrowsReachTheVictims) {
  auto& high = *GameObject::Find("Lvl68/AutoBowSpawner")->GetComponent<ArrowHelpInstance>();
  auto& low = *GameObject::Find("Lvl68/DoubleBowSpawner")->GetComponent<ArrowHelpInstance2>();
  Victim* girl = victim("Girl");
  Victim* puppy = victim("Puppy");
  ASSERT_NE(girl, nullptr);
  ASSERT_NE(puppy, nullptr);

  // The high turret: one arrow to the left, a little upwards, through the girl's rope.
  Ref<GameObject> firstHigh = high.obj.get();
  steps(1);
  firstHigh->SendMessage("Damage");
  steps(4);  // fired 0.05 s after the hit
  const std::vector<float> highArrows = flyingArrowAngles();
  ASSERT_EQ(highArrows.size(), 1u);
  EXPECT_NEAR(highArrows[0], 168.0f, 3.0f);
  float back = 0.0f;
  {
    // Counted from the frame the bow went: the spawner asks for a new one from then on.
    int without = 0;
    while (!high.obj.get() || high.obj.get() == firstHigh.get()) {
      steps(1);
      if (!high.obj.get()) ++without;
      ASSERT_LT(without, 120);
    }
    back = static_cast<float>(without) * Time::fixedDeltaTime;
  }
  EXPECT_NEAR(back, 0.5f, 0.04f);
  expectPlaced(high.obj.get(), {2.5f, 2.8f}, 168.0f);
  seconds(0.5f);
  EXPECT_TRUE(girl->isRescued) << "the high turret's arrow cuts the girl's rope";
  EXPECT_FALSE(puppy->isRescued);

  // The double turret: one arrow each way, the left one through the puppy's rope.
  steps(1);
  Ref<GameObject> firstLow = low.obj.get();
  firstLow->SendMessage("Damage");
  steps(4);
  std::vector<float> lowArrows = flyingArrowAngles();
  ASSERT_EQ(lowArrows.size(), 2u);
  std::sort(lowArrows.begin(), lowArrows.end());
  EXPECT_NEAR(lowArrows[0], -12.0f, 3.0f);
  EXPECT_NEAR(lowArrows[1], 168.0f, 3.0f);
  {
    int without = 0;
    while (!low.obj.get() || low.obj.get() == firstLow.get()) {
      steps(1);
      if (!low.obj.get()) ++without;
      ASSERT_LT(without, 120);
    }
    back = static_cast<float>(without) * Time::fixedDeltaTime;
  }
  EXPECT_NEAR(back, 0.5f, 0.04f);
  expectPlaced(low.obj.get(), {2.5f, -2.39f}, 168.0f);
  seconds(0.5f);
  EXPECT_TRUE(puppy->isRescued) << "the double turret's arrow cuts the puppy's rope";
  EXPECT_EQ(GIBBET::GameManager::instance->state, GIBBET::GameManager::GameState::Success)
      << "no arrow of the player's was needed: both turrets are the way";

  // Used again, each comes back again, once.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_NEAR(secondsUntilBack(high), 0.5f, 0.04f);
    EXPECT_NEAR(secondsUntilBack(low), 0.5f, 0.04f);
  }
  seconds(1.0f);
  int bows = 0;
  for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    if (o->destroyPending()) continue;
    bows += (o->GetComponent<ArrowHelper>() || o->GetComponent<ArrowHelper2>()) ? 1 : 0;
  }
  EXPECT_EQ(bows, 2) << "each spawner keeps one bow";
}

// ---- level 74, the last level ------------------------------------------------------------

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LastLevelTest, TheStoredSolutionOfLevel74EndsOnTheClearedPanelThatSaysAllLevelsAreFinished) {
  const std::filesystem::path file =
      std::filesystem::path(TW_ASSET_DIR) / "solutions" / "gibbet" / "74.json";
  const std::string text = readFile(file);
  ASSERT_FALSE(text.empty()) << file;
  const nlohmann::json expect = nlohmann::json::parse(text).at("expect");
  ASSERT_EQ(expect.at("buildIndex"), 74);
  EXPECT_GE(expect.at("arrowsUsed").get<int>(), 3) << "the finale takes three arrows or more";

  app::prepareProcess(app::StartUp{TW_ASSET_DIR, {}, {}, true});
  app::resetProcessState();
  Screen::setSize(1280, 720);
  PlayerPrefs::openInMemory();
  {
    app::Session session(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)),
                         app::FirstScene{74, {}}, ScriptedInput::parse(text, file.string()));
    const int frames = expect.at("frames").get<int>();
    for (int i = 0; i < frames; ++i) session.step();
    EXPECT_EQ(LevelsHandler_Gibbet::level, 74);
    ASSERT_TRUE(GIBBET::GameManager::instance);
    EXPECT_EQ(GIBBET::GameManager::instance->state, GIBBET::GameManager::GameState::Success);
    EXPECT_EQ(PlayerPrefs::GetInt("levelReached", 1), 75);

    GameObject* panel = GameObject::Find("Canvas/GameSuccess");
    ASSERT_NE(panel, nullptr) << "the cleared panel is shown at the solution's end";
    auto title = [] { return GameObject::Find("Canvas/GameSuccess/Title")->GetComponent<ui::Text>()->text; };
    EXPECT_EQ(title(), "Level Finished");
    EXPECT_EQ(GameObject::Find("Canvas/GameSuccess/LevelNo")->GetComponent<ui::Text>()->text, "74");

    GameObject* next = GameObject::Find("Canvas/GameSuccess/Next");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(callOperation(*next->GetComponent<ui::Button>(), "Press"));
    EXPECT_EQ(title(), " ALL Levels Finished");
    EXPECT_FALSE(GibbetGameScript::isGameOver) << "no level follows: no interstitial is asked for";
    session.step();
    session.step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 75) << "the next build index still loads";
  }
  app::resetProcessState();
}

}  // namespace
}  // namespace tw::test
