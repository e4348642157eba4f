// The Slingshot level tool on small fixture levels (tests/fixtures/slingshot/tools): a tower that
// stands and one easy throw clears, a tower that falls by itself, and a level no throw can
// clear. The runner's pulls throw the ball where they say, stability tells the standing tower
// from the falling one, the solver solves the easy level and says none for the impossible one,
// and what it finds replays through the runner binary.
#include "tools/slingshot_tool.h"

#include "core/global.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/assets.h"
#include "platform/scene/game_object.h"
#include "slingshot/game_manager.h"
#include "slingshot/sling_shot.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return (fs::path(TW_TEST_FIXTURES) / "slingshot" / "tools" / (name + ".json")).string();
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first queued ball's body, thrown or not.
Rigidbody2D* firstBall() {
  SLINGSHOT::GameManager* m = SLINGSHOT::GameManager::instance.get();
  if (!m || m->birds.empty() || !m->birds.front()) return nullptr;
  return m->birds.front()->GetComponent<Rigidbody2D>();
}

TEST(SlingshotRunnerTest, APullHoldsTheBallAtItsOffsetFromTheForkAndThrowsItThatWay) {
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  struct Case {
    float angle;
    float length;
    float held;  // the slingshot clamps the pull to 1.5
  };
  const Case cases[] = {{10.0f, 1.5f, 1.5f}, {45.0f, 1.2f, 1.2f}, {70.0f, 0.8f, 0.8f},
                        {30.0f, 3.0f, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " deg, pull " << c.length);
    // The press comes on the first frame the ball rests, the release kDragFrames + 1 frames
    // later: on the frame before it the ball is held where the last move put it, and at the end
    // of the release frame it has its launch velocity.
    const tools::SlingshotRun probe = runner.play(fixture("stands"), {{c.angle, c.length}});
    ASSERT_EQ(probe.pressFrames.size(), 1u);
    const int release = probe.pressFrames[0] + tools::kDragFrames + 1;
    Vec2 held{};
    Vec2 velocity{};
    runner.play(fixture("stands"), {{c.angle, c.length}}, [&](int frame) {
      SLINGSHOT::GameManager* m = SLINGSHOT::GameManager::instance.get();
      SlingShot* sling = m ? m->slingShot.get() : nullptr;
      if (frame == release - 1 && sling && sling->birdToThrow) {
        const Vec3 ball = sling->birdToThrow->transform().position();
        held = {ball.x - sling->slingShootMiddleVector.x, ball.y - sling->slingShootMiddleVector.y};
      }
      if (frame != release) return false;
      if (Rigidbody2D* ball = firstBall()) velocity = ball->velocity();
      return true;
    });
    const float a = c.angle * 0.017453292f;
    EXPECT_NEAR(held.x, -c.held * std::cos(a), 0.02f) << "dragged away from the launch";
    EXPECT_NEAR(held.y, -c.held * std::sin(a), 0.02f);
    ASSERT_GT(std::hypot(velocity.x, velocity.y), 0.5f) << "thrown on its release frame";
    // The fork tilts while it is pulled, which turns the throw by a degree or two.
    EXPECT_NEAR(std::atan2(velocity.y, velocity.x) / 0.017453292f, c.angle, 3.0f);
  }
}

TEST(SlingshotRunnerTest, APullIsPressedOnceTheBallRestsAndWrittenAsAnInputScript) {
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  const tools::SlingshotRun r = runner.play(fixture("stands"), {{20.0f, 1.2f}, {40.0f, 1.2f}});
  ASSERT_GE(r.pressFrames.size(), 1u);
  // Press, kDragFrames moves away from the launch direction (left and down for a throw up to the
  // right), release: on consecutive frames.
  const auto& events = r.script.at("events");
  ASSERT_GE(events.size(), static_cast<std::size_t>(tools::kDragFrames + 2));
  EXPECT_EQ(r.script.at("units"), "normalised");
  EXPECT_EQ(events[0].at("action"), "press");
  EXPECT_EQ(events[0].at("frame"), r.pressFrames[0]);
  EXPECT_EQ(events[0].at("at"), (nlohmann::json{tools::kPullPress.x, tools::kPullPress.y}));
  float lastX = tools::kPullPress.x;
  float lastY = tools::kPullPress.y;
  for (int k = 1; k <= tools::kDragFrames; ++k) {
    const auto& e = events[static_cast<std::size_t>(k)];
    EXPECT_EQ(e.at("action"), "move");
    EXPECT_EQ(e.at("frame"), r.pressFrames[0] + k);
    EXPECT_LT(e.at("at")[0].get<float>(), lastX);
    EXPECT_LT(e.at("at")[1].get<float>(), lastY);
    lastX = e.at("at")[0].get<float>();
    lastY = e.at("at")[1].get<float>();
  }
  EXPECT_EQ(events[tools::kDragFrames + 1].at("action"), "release");
  EXPECT_EQ(events[tools::kDragFrames + 1].at("frame"), r.pressFrames[0] + tools::kDragFrames + 1);
  // The script played back gives the same run.
  const tools::SlingshotRun again =
      runner.playScript(fixture("stands"), r.script.dump(), "pulls", r.lastFrame);
  EXPECT_EQ(again.knocked, r.knocked);
  EXPECT_EQ(again.thrown, r.thrown);
  EXPECT_EQ(again.cleared, r.cleared);
}

TEST(SlingshotRunnerTest, APullWithinHalfAUnitIsCancelledAndThrowsNothing) {
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  const tools::SlingshotRun r = runner.play(fixture("stands"), {{30.0f, 0.4f}});
  EXPECT_EQ(r.pulls, 1);
  EXPECT_EQ(r.thrown, 0);
  EXPECT_TRUE(r.ballResting) << "the ball is back on the slingshot";
  EXPECT_EQ(r.knocked, 0);
}

// Level 1 brings no ball before its two tutorial pages are dismissed: the runner clicks the done
// button where it is shown, once a page, and then pulls; the clicks are part of the script.
TEST(SlingshotRunnerTest, LevelOnesTutorialIsClickedAwayBeforeThePull) {
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  const tools::SlingshotRun r = runner.play(fixture("tutorial"), {{10.0f, 1.5f}});
  EXPECT_EQ(r.level, 1);
  ASSERT_EQ(r.pressFrames.size(), 1u);
  const auto& events = r.script.at("events");
  ASSERT_GE(events.size(), 4u);
  for (int click = 0; click < 2; ++click) {
    const auto& press = events[static_cast<std::size_t>(2 * click)];
    const auto& release = events[static_cast<std::size_t>(2 * click + 1)];
    EXPECT_EQ(press.at("action"), "press");
    EXPECT_EQ(release.at("action"), "release");
    EXPECT_EQ(release.at("frame").get<int>(), press.at("frame").get<int>() + 1);
    EXPECT_LT(press.at("frame").get<int>(), r.pressFrames[0]);
    // The done button sits in the lower middle of the screen, below the pull's press point.
    EXPECT_NEAR(press.at("at")[0].get<float>(), 0.5f, 0.01f);
    EXPECT_LT(press.at("at")[1].get<float>(), 0.45f);
  }
  EXPECT_EQ(events[4].at("frame"), r.pressFrames[0]);
  EXPECT_EQ(r.thrown, 1) << "the pull threw the first ball";
  // Replayed as a script, the clicks dismiss the tutorial and the same ball is thrown.
  const tools::SlingshotRun again =
      runner.playScript(fixture("tutorial"), r.script.dump(), "tutorial", r.lastFrame);
  EXPECT_EQ(again.thrown, 1);
  EXPECT_EQ(again.knocked, r.knocked);
}

TEST(SlingshotRunnerTest, AGameSceneThatIsNoSlingshotLevelIsRefused) {
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  EXPECT_THROW(runner.play("Main Menu_Gibbet", {}), std::runtime_error);
}

TEST(SlingshotStabilityTest, TheStandingTowerStandsAndTheFallingOneIsCaught) {
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  const tools::StabilityReport stands = tools::checkStability(runner, fixture("stands"));
  EXPECT_TRUE(stands.stands) << "moved " << stands.maxMove << " (" << stands.worst << ")";
  EXPECT_EQ(stands.knocked, 0);
  EXPECT_GT(stands.pieces, 2);
  EXPECT_LE(stands.maxMove, 0.05f);
  EXPECT_TRUE(stands.ballOnSlingshot) << "the first ball came to the slingshot";
  EXPECT_EQ(stands.frames, 600) << "ten seconds left alone after the first frame";
  // The engine's bodies start awake: no piece needed waking.
  EXPECT_EQ(stands.wokenAtStart, 0);

  const tools::StabilityReport falls = tools::checkStability(runner, fixture("falls"));
  EXPECT_FALSE(falls.stands);
  EXPECT_GT(falls.maxMove, 0.05f);
  EXPECT_EQ(falls.wokenAtStart, 0);

  // Level 1 is left alone from the frame its tutorial is gone.
  const tools::StabilityReport tutorial = tools::checkStability(runner, fixture("tutorial"));
  EXPECT_TRUE(tutorial.stands);
  EXPECT_EQ(tutorial.frames, 600);
  EXPECT_TRUE(tutorial.ballOnSlingshot);
}

TEST(SlingshotStabilityTest, EveryPieceIsAwakeOnItsFirstFrame) {
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  runner.idleFrames = 1;
  int pieces = 0;
  int asleep = 0;
  runner.play(fixture("stands"), {}, [&](int frame) {
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Brick")) {
      ++pieces;
      if (Rigidbody2D* body = o->GetComponent<Rigidbody2D>(); body && body->IsSleeping()) ++asleep;
    }
    return frame >= 1;
  });
  EXPECT_GT(pieces, 0);
  EXPECT_EQ(asleep, 0);
}

TEST(SlingshotSolverTest, SolvesTheEasyLevelAndItsScriptReplaysThroughTheRunnerBinary) {
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  const auto solution = tools::solveSlingshot(runner, fixture("stands"));
  ASSERT_TRUE(solution.has_value());
  EXPECT_EQ(solution->ballsUsed, 1);
  EXPECT_EQ(solution->stars, 3) << "two balls left";
  const nlohmann::json file = tools::solutionFile(*solution);
  EXPECT_EQ(file.at("expect").at("ballsUsed"), 1);
  EXPECT_EQ(file.at("expect").at("frames"), solution->frames);

  TempFolder tmp;
  const fs::path script = tmp / "solution.json";
  std::ofstream(script) << file.dump(2);
  const fs::path dump = tmp / "dump.json";
  const std::string cmd = std::string(TW_RUNNER_PATH) + " --headless --assets " + TW_ASSET_DIR +
                          " --data-dir " + (tmp / "data").string() + " --scene " +
                          fixture("stands") + " --script " + script.string() + " --frames " +
                          std::to_string(solution->frames) + " --dump-state " + dump.string() +
                          " > " + (tmp / "out.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(tmp / "out.txt");
  const nlohmann::json state = nlohmann::json::parse(readFile(dump));
  EXPECT_GE(state["Global"]["count"].get<int>(), state["Global"]["target"].get<int>());
  EXPECT_EQ(state["Global"]["birdCount"], 1);
  EXPECT_EQ(state["store"]["level" + std::to_string(solution->level)], 3);
}

TEST(SlingshotSolverTest, SaysNoneForALevelNoThrowCanClear) {
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  tools::SlingshotSolverOptions coarse;
  coarse.angles = tools::angleRange(-10.0f, 80.0f, 10.0f);
  EXPECT_FALSE(tools::solveSlingshot(runner, fixture("unsolvable"), coarse).has_value());
}

TEST(SlingshotLevelToolTest, ItsProgramGivesEachFixtureItsVerdict) {
  TempFolder tmp;
  const fs::path json = tmp / "levels.json";
  const std::string cmd = std::string(TW_SLINGSHOT_TOOL_PATH) + " --assets " + TW_ASSET_DIR +
                          " --scene " + fixture("stands") + " --scene " + fixture("falls") +
                          " --jobs 2 --json " + json.string() + " > " +
                          (tmp / "out.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string out = readFile(tmp / "out.txt");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the falling tower does not stand\n" << out;
  EXPECT_NE(out.find("2 level(s) checked in"), std::string::npos) << out;
  const nlohmann::json doc = AssetLibrary::readJson(json.string());
  ASSERT_EQ(doc["levels"].size(), 2u);
  const nlohmann::json& stands = doc["levels"][0];
  EXPECT_EQ(stands["stability"]["stands"], true);
  EXPECT_EQ(stands["clearable"], true);
  EXPECT_EQ(stands["fewest"], 1);
  EXPECT_EQ(stands["threeStars"], true);
  EXPECT_GT(stands["gridKnocks"].get<int>(), 0);
  EXPECT_LT(stands["gridKnocks"].get<int>(), stands["gridThrows"].get<int>())
      << "not every first throw reaches the tower";
  EXPECT_EQ(doc["levels"][1]["stability"]["stands"], false);
}

}  // namespace
}  // namespace tw::test
