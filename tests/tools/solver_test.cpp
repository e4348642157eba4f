// The Gibbet level solver: the shots it plays, the search on the real level 1, and that what it
// finds in-process is what the runner binary plays from the script it writes.
#include "tools/solver.h"

#include "app/session.h"
#include "core/global.h"
#include "core/global_dump.h"
#include "core/level_stars.h"
#include "gibbet/game_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "platform/input/scripted_input.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tw::test {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SolverShotTest, AnAimedShotDragsAwayFromTheAimByThePull) {
  struct Case {
    float angle;
    float pull;
    Vec2 release;
  };
  const float d = 0.2f * std::sqrt(0.5f);
  const Case cases[] = {
      {0.0f, 0.2f, {0.3f, 0.5f}},            // aim right: the finger goes left
      {90.0f, 0.1f, {0.5f, 0.4f}},           // aim up: the finger goes down
      {-45.0f, 0.2f, {0.5f - d, 0.5f + d}},  // aim down-right: the finger goes up-left
      {180.0f, 0.05f, {0.55f, 0.5f}},        // aim left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const tools::Shot s = tools::aimedShot(12, {0.5f, 0.5f}, c.angle, c.pull);
    EXPECT_NEAR(s.release.x, c.release.x, 1e-5f);
    EXPECT_NEAR(s.release.y, c.release.y, 1e-5f);
    EXPECT_EQ(s.press.x, 0.5f);
    EXPECT_EQ(s.pressFrame, 12);
    EXPECT_EQ(s.fireFrame(), 14);
  }
}

TEST(SolverShotTest, TheScriptPressesMovesAndReleasesOnThreeFramesAndCarriesItsExpectations) {
  tools::Solution solution;
  solution.buildIndex = 4;
  solution.shots = {tools::aimedShot(5, {0.5f, 0.5f}, 10.0f, 0.2f),
                    tools::aimedShot(80, {0.5f, 0.5f}, 20.0f, 0.1f)};
  solution.stars = 2;
  solution.arrowsUsed = 2;
  solution.frames = 200;
  const nlohmann::json file = tools::solutionFile(solution);
  std::vector<std::pair<int, std::string>> timeline;
  for (const auto& e : file["events"]) timeline.emplace_back(e["frame"], e["action"]);
  EXPECT_EQ(timeline, (std::vector<std::pair<int, std::string>>{{5, "press"},
                                                                 {6, "move"},
                                                                 {7, "release"},
                                                                 {80, "press"},
                                                                 {81, "move"},
                                                                 {82, "release"}}));
  EXPECT_EQ(file["units"], "normalised");
  EXPECT_EQ(file["expect"], (nlohmann::json{{"buildIndex", 4}, {"stars", 2}, {"arrowsUsed", 2},
                                            {"frames", 200}}));
  // The reader takes the file as it is, "expect" included, and only an object there.
  auto script = ScriptedInput::parse(file.dump(), "solution.json");
  EXPECT_EQ(script->entryCount(), 6u);
  EXPECT_EQ(script->lastFrame(), 82);
  nlohmann::json bad = file;
  bad["expect"] = 3;
  EXPECT_THROW(ScriptedInput::parse(bad.dump(), "bad.json"), InputScriptError);
}

class SolverLevelOneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { runner = new tools::GibbetLevelRunner(TW_ASSET_DIR); }
  static void TearDownTestSuite() {
    delete runner;
    runner = nullptr;
  }
  static tools::GibbetLevelRunner* runner;
};
tools::GibbetLevelRunner* SolverLevelOneTest::runner = nullptr;

TEST_F(SolverLevelOneTest, ASolutionFoundInProcessClearsTheLevelThroughTheRunnerBinaryToo) {
  auto solution = tools::solve(*runner, 1);
  ASSERT_TRUE(solution.has_value());
  EXPECT_EQ(solution->shots.size(), 1u);
  EXPECT_EQ(solution->arrowsAvailable, 3);
  EXPECT_EQ(solution->arrowsUsed, 1);
  EXPECT_EQ(solution->stars, 3);

  // The same search again finds the same shots: the search and the runs are deterministic.
  auto again = tools::solve(*runner, 1);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(tools::solutionFile(*again), tools::solutionFile(*solution));

  TempFolder tmp;
  const auto script = tmp / "solution.json";
  std::ofstream(script) << tools::solutionFile(*solution).dump();
  const auto dump = tmp / "dump.json";
  const std::string cmd = std::string(TW_RUNNER_PATH) + " --headless --assets " + TW_ASSET_DIR +
                          " --data-dir " + (tmp / "data").string() + " --build-index 1 --script " +
                          script.string() + " --frames " + std::to_string(solution->frames) +
                          " --dump-state " + dump.string() + " > " + (tmp / "out.txt").string() +
                          " 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(tmp / "out.txt");
  const nlohmann::json state = nlohmann::json::parse(readFile(dump));
  EXPECT_EQ(state["store"]["levelReached"], 2);

  // And a second in-process replay after all those runs still ends where the first did.
  const tools::RunResult replay = runner->play(1, solution->shots, false, solution->frames);
  EXPECT_EQ(replay.state, 3);
  EXPECT_EQ(replay.arrowsLeft, solution->arrowsAvailable - solution->arrowsUsed);
  EXPECT_EQ(replay.levelReached, 2);
}

TEST_F(SolverLevelOneTest, ShotsThatCannotReachTheRopeAreReportedAsNoSolution) {
  struct Case {
    const char* what;
    tools::SolverOptions options;
  };
  tools::SolverOptions weak;
  weak.pulls = {0.01f};  // the arrow drops off the bow
  weak.pressDelays = {0};
  tools::SolverOptions down;
  down.minAngle = -60.0f;
  down.maxAngle = -30.0f;  // into the ground in front of the bow
  down.angleStep = 10.0f;
  down.pressDelays = {0, 60};
  for (const Case& c : {Case{"weak pulls", weak}, Case{"aimed at the ground", down}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(tools::solve(*runner, 1, c.options).has_value());
  }
}

TEST_F(SolverLevelOneTest, AMissUsesItsArrowAndLeavesTheLevelPlaying) {
  const tools::RunResult miss =
      runner->play(1, {tools::aimedShot(2, {0.5f, 0.5f}, -45.0f, 0.2f)}, true);
  EXPECT_EQ(miss.state, 1) << "Playing";
  EXPECT_FALSE(miss.cleared());
  EXPECT_EQ(miss.arrowsLeft, 2);
  EXPECT_EQ(miss.rescued, 0);
  EXPECT_EQ(miss.levelReached, 1);
  EXPECT_LT(miss.lastFrame, 2 + 2 + runner->flightLimit) << "stopped when the flight ended";
}

TEST(SolverMultiShotTest, TwoVictimsOutOfOneShotsReachAreSavedShotByShot) {
  // Level 3 hangs a girl and a puppy side by side; with only lobbed shots no single arrow
  // passes through both ropes, so the solver needs the first shot's replay to find the second.
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  tools::SolverOptions lobs;
  lobs.pulls = {0.11f};
  lobs.pressDelays = {0};
  auto solution = tools::solve(runner, 3, lobs);
  ASSERT_TRUE(solution.has_value());
  ASSERT_EQ(solution->shots.size(), 2u);
  EXPECT_EQ(solution->arrowsUsed, 2);
  EXPECT_EQ(solution->stars, 3) << "two of four arrows left";
  const tools::Shot& first = solution->shots[0];
  const tools::Shot& second = solution->shots[1];
  EXPECT_GE(second.pressFrame, first.fireFrame() + 15) << "after the next arrow is on the bow";

  const tools::RunResult firstOnly = runner.play(3, {first}, true);
  EXPECT_EQ(firstOnly.rescued, 1);
  EXPECT_EQ(firstOnly.state, 1) << "still Playing";
  EXPECT_LT(firstOnly.lastFrame, second.pressFrame) << "its flight ended before the next press";
  const tools::RunResult both = runner.play(3, solution->shots, false, solution->frames);
  EXPECT_EQ(both.state, 3);
  EXPECT_EQ(both.rescued, 2);
  EXPECT_EQ(both.levelReached, 4);
  EXPECT_EQ(both.arrowsLeft, 2);
}

TEST(SolverMultiShotTest, ABottleThatShattersAfterItsRescueStillCountsAsRescued) {
  // Level 2's bottle falls onto the rock and breaks: its pieces replace it in the scene. A run
  // that goes on past that still counts the bottle among the victims and the rescues, so that a
  // later shot of a multi-victim level is not judged to have lost a rescue.
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  auto solution = tools::solve(runner, 2);
  ASSERT_TRUE(solution.has_value());
  const tools::RunResult longAfter = runner.play(2, solution->shots, false, solution->frames + 180);
  EXPECT_EQ(longAfter.state, 3);
  EXPECT_EQ(longAfter.victims, 1);
  EXPECT_EQ(longAfter.rescued, 1);
}

TEST(SolverMultiShotTest, AShotThatOnlyMovesTheBowThroughATeleportIsKeptWhenNothingElseRescues) {
  // Level 17's rope is out of reach from the bow's start; the teleport in the shed's window takes
  // the bow to where it is easy.
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  tools::SolverOptions now;
  now.pressDelays = {0};
  auto solution = tools::solve(runner, 17, now);
  ASSERT_TRUE(solution.has_value());
  ASSERT_EQ(solution->shots.size(), 2u);
  EXPECT_EQ(solution->arrowsUsed, 2);
  EXPECT_EQ(solution->stars, 3);

  const tools::RunResult first = runner.play(17, {solution->shots[0]}, true);
  EXPECT_EQ(first.rescued, 0);
  EXPECT_EQ(first.state, 1) << "still Playing";
  EXPECT_TRUE(first.bowMoved());
  const tools::RunResult both = runner.play(17, solution->shots, false, solution->frames);
  EXPECT_EQ(both.state, 3);
  EXPECT_EQ(both.rescued, 1);
  EXPECT_TRUE(both.bowMoved());

  // A miss leaves the bow where it stood.
  const tools::RunResult miss =
      runner.play(17, {tools::aimedShot(2, {0.5f, 0.5f}, -45.0f, 0.2f)}, true);
  EXPECT_FALSE(miss.bowMoved());
  EXPECT_EQ(miss.rescued, 0);
}

TEST(SolverRunnerTest, APlayedLevelLeavesNothingBehindForTheNextRun) {
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  app::resetProcessState();
  const nlohmann::json global = dumpGlobal();
  const nlohmann::json globalValue = dumpGlobalValue();
  // Level 3 with one flat shot at both ropes, left where it ended.
  const tools::RunResult r = runner.play(3, {tools::aimedShot(2, {0.5f, 0.5f}, 12.0f, 0.2f)}, true);
  ASSERT_GT(r.lastFrame, 2);
  EXPECT_EQ(GlobalValue::Gibbets_CurrentLevel, 3);
  LevelsHandler_Gibbet::level = 7;
  GibbetGameScript::isReplay = true;
  Global::world = "D";

  app::resetProcessState();
  EXPECT_EQ(dumpGlobal(), global);
  EXPECT_EQ(dumpGlobalValue(), globalValue);
  EXPECT_EQ(LevelsHandler_Gibbet::level, 1);
  EXPECT_FALSE(GibbetGameScript::isReplay);
}

TEST(SolverRunnerTest, ASceneThatIsNotAGibbetLevelIsRefused) {
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  EXPECT_THROW(runner.play(0, {}, false, 2), std::runtime_error) << "the showcase";
}

}  // namespace
}  // namespace tw::test
