// The stored Gibbet solutions (assets/solutions/gibbet/N.json) replayed as input scripts: each
// clears level N with the stars and arrows it claims, in-process and through the runner.
#include "app/session.h"
#include "core/level_stars.h"
#include "gibbet/levels_handler_gibbet.h"
#include "platform/store/player_prefs.h"
#include "support/temp_folder.h"
#include "tools/solver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path solutionsFolder() { return fs::path(TW_ASSET_DIR) / "solutions" / "gibbet"; }

// Every stored solution file, by level number.
std::vector<std::pair<int, fs::path>> storedSolutions() {
  std::vector<std::pair<int, fs::path>> found;
  for (const auto& entry : fs::directory_iterator(solutionsFolder())) {
    if (entry.path().extension() != ".json") continue;
    found.emplace_back(std::stoi(entry.path().stem().string()), entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// One stored solution per test, so that the levels replay in parallel.
class StoredSolutionTest : public ::testing::TestWithParam<std::pair<int, fs::path>> {};

TEST_P(StoredSolutionTest, ClearsItsLevelWithTheStarsAndArrowsItClaims) {
  const auto& [level, file] = GetParam();
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  const auto& scenes = runner.assets()->buildScenes();
  const std::string text = readFile(file);
  const nlohmann::json doc = nlohmann::json::parse(text);
  ASSERT_TRUE(doc.contains("expect"));
  const nlohmann::json& expect = doc["expect"];
  const int index = expect.at("buildIndex").get<int>();
  ASSERT_LT(index, static_cast<int>(scenes.size()));
  EXPECT_EQ(scenes[static_cast<std::size_t>(index)], std::to_string(level))
      << "level N is at build index N";

  const tools::RunResult r =
      runner.playScript(index, text, file.string(), expect.at("frames").get<int>());
  EXPECT_EQ(r.state, 3) << "GIBBET.GameManager state Success at the last frame";
  EXPECT_TRUE(r.cleared());
  EXPECT_EQ(r.rescued, r.victims);
  EXPECT_EQ(r.levelReached, level + 1);
  EXPECT_EQ(r.arrowsAvailable - r.arrowsLeft, expect.at("arrowsUsed").get<int>());
  EXPECT_EQ(LevelStars::earned(r.arrowsLeft), expect.at("stars").get<int>());
}

// The camera frames each level anew for every screen shape, and the bow is aimed by a drag in
// normalised screen units: the same drags clear every level on a 4:3, a 21:9 and a portrait-like
// screen as they do at 16:9.
TEST_P(StoredSolutionTest, ClearsItsLevelOnEveryScreenShape) {
  const auto& [level, file] = GetParam();
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  const std::string text = readFile(file);
  const nlohmann::json expect = nlohmann::json::parse(text)["expect"];
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1680, 720}, std::pair{600, 900}}) {
    SCOPED_TRACE(testing::Message() << "at " << w << "x" << h);
    runner.screenWidth = w;
    runner.screenHeight = h;
    const tools::RunResult r = runner.playScript(expect.at("buildIndex").get<int>(), text,
                                                 file.string(), expect.at("frames").get<int>());
    EXPECT_TRUE(r.cleared());
    EXPECT_EQ(r.arrowsAvailable - r.arrowsLeft, expect.at("arrowsUsed").get<int>());
  }
}

INSTANTIATE_TEST_SUITE_P(Gibbet, StoredSolutionTest, ::testing::ValuesIn(storedSolutions()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.first); });

// Every Gibbet level of the build list (the scenes named N at build index N) has its solution.
TEST(SolutionReplayTest, EveryLevelOfTheBuildListHasAStoredSolution) {
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  const auto& scenes = runner.assets()->buildScenes();
  int levels = 0;
  for (std::size_t i = 1; i < scenes.size() && scenes[i] == std::to_string(i); ++i) {
    ++levels;
    EXPECT_TRUE(fs::exists(solutionsFolder() / (scenes[i] + ".json"))) << "level " << scenes[i];
  }
  EXPECT_EQ(levels, 74) << "the Gibbet game has 74 levels at build indices 1 to 74";
  EXPECT_EQ(storedSolutions().size(), static_cast<std::size_t>(levels));
}

TEST(SolutionReplayTest, ALevelStartedByItsBuildIndexKeepsItsStarsAsThatLevel) {
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  const fs::path file = solutionsFolder() / "3.json";
  const std::string text = readFile(file);
  const nlohmann::json expect = nlohmann::json::parse(text)["expect"];
  // On a second past the clear, so that the cleared panel has handed out its stars.
  const tools::RunResult r =
      runner.playScript(3, text, file.string(), expect.at("frames").get<int>() + 60);
  ASSERT_TRUE(r.cleared());
  EXPECT_EQ(LevelsHandler_Gibbet::level, 3);
  EXPECT_EQ(LevelStars::starsOf(3), expect.at("stars").get<int>());
  EXPECT_EQ(LevelStars::starsOf(1), 0) << "the stars belong to level 3";

  // A scene that is not a level leaves the counter where a fresh process has it.
  app::resetProcessState();
  PlayerPrefs::openInMemory();
  { app::Session menu(runner.assets(), app::FirstScene{std::nullopt, "Main Menu_Gibbet"}); }
  EXPECT_EQ(LevelsHandler_Gibbet::level, 1);
}

TEST(SolutionReplayTest, TheRunnerBinaryClearsLevelOneFromItsStoredSolution) {
  TempFolder tmp;
  const fs::path file = solutionsFolder() / "1.json";
  const nlohmann::json doc = nlohmann::json::parse(readFile(file));
  const int frames = doc["expect"]["frames"].get<int>();
  const fs::path dumpFile = tmp / "s.json";
  const std::string cmd = std::string(TW_RUNNER_PATH) + " --headless --assets " + TW_ASSET_DIR +
                          " --data-dir " + (tmp / "data").string() +
                          " --build-index 1 --script " + file.string() + " --frames " +
                          std::to_string(frames) + " --dump-state " + dumpFile.string() + " > " +
                          (tmp / "out.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(tmp / "out.txt");

  const nlohmann::json dump = nlohmann::json::parse(readFile(dumpFile));
  EXPECT_EQ(dump["frame"], frames);
  const nlohmann::json* manager = nullptr;
  for (const auto& object : dump["objects"]) {
    for (const auto& component : object["components"]) {
      if (component["type"] == "GIBBET.GameManager") manager = &component;
    }
  }
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ((*manager)["fields"]["state"], 3) << "Success";
  EXPECT_EQ((*manager)["fields"]["levelNumber"], 1);
  EXPECT_EQ(dump["store"]["levelReached"], 2);
}

}  // namespace
}  // namespace tw::test
