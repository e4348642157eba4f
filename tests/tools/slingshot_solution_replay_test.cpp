// The stored Slingshot solutions (assets/solutions/slingshot/LEVELn.json) replayed as input
// scripts: each clears its level with the stars and balls it claims, in-process and (one of
// them) through the runner binary; every Slingshot level of the build list has one.
#include "app/session.h"
#include "platform/scene/assets.h"
#include "support/temp_folder.h"
#include "tools/slingshot_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, so a missing solution or dump shows up as a
// JSON parse error in the caller.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path solutionsFolder() { return fs::path(TW_ASSET_DIR) / "solutions" / "slingshot"; }

// n of a scene named LEVELn, 0 for any other name.
int levelNumberOf(const std::string& scene) {
  // The whole name has to match: "LEVEL12" gives 12, while "LEVEL12b" gives 0. The pattern is
  // static so that it is compiled once.
  static const std::regex name("LEVEL([0-9]+)");
  std::smatch m;
  return std::regex_match(scene, m, name) ? std::stoi(m[1].str()) : 0;
}

// Every stored solution file, by level number.
std::vector<std::pair<int, fs::path>> storedSolutions() {
  std::vector<std::pair<int, fs::path>> found;
  // The iterator below throws on a missing folder, and this list is also built while the test
  // suite is being instantiated, outside any test.
  if (!fs::exists(solutionsFolder())) return found;
  for (const auto& entry : fs::directory_iterator(solutionsFolder())) {
    if (entry.path().extension() != ".json") continue;
    // A misnamed .json file is kept with number 0 rather than dropped, so that the replay test
    // fails on it by name.
    found.emplace_back(levelNumberOf(entry.path().stem().string()), entry.path());
  }
  // Directory order is unspecified. Sorting by number puts LEVEL2 before LEVEL10 and makes front()
  // the lowest level.
  std::sort(found.begin(), found.end());
  return found;
}

class StoredSlingshotSolutionTest : public ::testing::TestWithParam<std::pair<int, fs::path>> {};
// With no stored solutions the suite gets no parameters, which GoogleTest would otherwise report
// as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StoredSlingshotSolutionTest);

TEST_P(StoredSlingshotSolutionTest, ClearsItsLevelWithTheStarsAndBallsItClaims) {
  const auto& [level, file] = GetParam();
  ASSERT_GT(level, 0) << file << " is not named LEVELn.json";
  tools::SlingshotLevelRunner runner(TW_ASSET_DIR);
  const std::string text = readFile(file);
  const nlohmann::json expect = nlohmann::json::parse(text).at("expect");
  const std::string scene = tools::slingshotScene(level);
  EXPECT_EQ(expect.at("scene"), scene);

  // The run is given exactly the frame count the file claims, so a level that clears later than
  // that fails.
  const tools::SlingshotRun r =
      runner.playScript(scene, text, file.string(), expect.at("frames").get<int>());
  EXPECT_TRUE(r.cleared) << r.knocked << " of " << r.target << " bottles";
  EXPECT_FALSE(r.failed);
  EXPECT_FALSE(r.offered);
  EXPECT_EQ(r.level, level);
  EXPECT_EQ(r.balls, expect.at("balls").get<int>());
  EXPECT_EQ(r.thrown, expect.at("ballsUsed").get<int>());
  EXPECT_EQ(r.stars, expect.at("stars").get<int>()) << "stored under \"level" << level << "\"";
  // Ties the stars to the balls left over, independently of the file: 3 balls with 1 thrown are
  // rated as 2 left.
  EXPECT_EQ(r.stars, tools::slingshotStars(r.balls - r.thrown));
}

// Test names must be unique within the suite, so two files with the same level number, such as
// LEVEL1 and LEVEL01, would clash.
INSTANTIATE_TEST_SUITE_P(Slingshot, StoredSlingshotSolutionTest,
                         ::testing::ValuesIn(storedSolutions()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.first); });

// Every LEVELn scene of the build list has its solution, and every solution its level.
TEST(SlingshotSolutionReplayTest, EveryLevelOfTheBuildListHasAStoredSolution) {
  AssetLibrary assets(TW_ASSET_DIR);
  std::vector<int> levels;
  for (const auto& scene : assets.buildScenes()) {
    // Scenes with other names give 0 and are skipped.
    if (const int n = levelNumberOf(scene)) levels.push_back(n);
  }
  std::sort(levels.begin(), levels.end());
  for (int n : levels) {
    EXPECT_TRUE(fs::exists(solutionsFolder() / (tools::slingshotScene(n) + ".json")))
        << "LEVEL" << n;
  }
  std::vector<int> stored;
  for (const auto& [n, file] : storedSolutions()) stored.push_back(n);
  // Both lists are sorted, so this also catches misnamed files, which appear as 0, and duplicates.
  EXPECT_EQ(stored, levels) << "a stored solution for a level the build list does not have";
}

// What the runner plays in-process is what the binary plays from the same file.
TEST(SlingshotSolutionReplayTest, TheRunnerBinaryClearsTheFirstStoredLevel) {
  const auto solutions = storedSolutions();
  // front() below needs at least one entry.
  if (solutions.empty()) GTEST_SKIP() << "no Slingshot level is in the build list yet";
  TempFolder tmp;
  const auto& [level, file] = solutions.front();
  const nlohmann::json expect = nlohmann::json::parse(readFile(file)).at("expect");
  const int frames = expect.at("frames").get<int>();
  const fs::path dumpFile = tmp / "s.json";
  // The data folder lies in the temporary folder, so progress saved elsewhere cannot supply the
  // stars checked below. Both output streams go to out.txt for the failure message.
  const std::string cmd = std::string(TW_RUNNER_PATH) + " --headless --assets " + TW_ASSET_DIR +
                          " --data-dir " + (tmp / "data").string() + " --scene " +
                          tools::slingshotScene(level) + " --script " + file.string() +
                          " --frames " + std::to_string(frames) + " --dump-state " +
                          dumpFile.string() + " > " + (tmp / "out.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  // The exit code is only meaningful after a normal exit, and the dump is read only once the run
  // has succeeded.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(tmp / "out.txt");
  const nlohmann::json dump = nlohmann::json::parse(readFile(dumpFile));
  EXPECT_EQ(dump["frame"], frames);
  // One throw can knock more bottles than the target asks for, so the count may exceed it.
  EXPECT_GE(dump["Global"]["count"].get<int>(), dump["Global"]["target"].get<int>());
  EXPECT_EQ(dump["Global"]["birdCount"], expect.at("ballsUsed"));
  EXPECT_EQ(dump["store"]["level" + std::to_string(level)], expect.at("stars"));
}

}  // namespace
}  // namespace tw::test
