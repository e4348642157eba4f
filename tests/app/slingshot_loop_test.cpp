// The Slingshot game as a player first meets it, through the runner binary and one input script
// (tests/fixtures/runner/slingshot_loop.json, written by tools/slingshot_loop_script.py): the hub,
// the Slingshot main menu, the Forest, the level select, level 1 cleared with its stored solution
// and its interstitial closed, Next to level 2, and the back key to the level select, which then
// shows level 1's three stars.
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tw::test {
namespace {

const std::string kScript = std::string(TW_TEST_FIXTURES) + "/runner/slingshot_loop.json";

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// Runs the script from the hub for `frames` frames in a fresh data folder; the state dump.
nlohmann::json playFor(const TempFolder& tmp, int frames, const std::string& tag) {
  const std::string dump = (tmp.path() / (tag + ".json")).string();
  const std::string cmd = std::string(TW_RUNNER_PATH) +
                          " --headless --scene AllGamesMainScene --frames " +
                          std::to_string(frames) + " --script " + kScript + " --data-dir " +
                          (tmp.path() / ("data-" + tag)).string() + " --dump-state " + dump +
                          " > " + (tmp.path() / (tag + ".txt")).string() + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return readJson(dump);
}

bool activeInDump(const nlohmann::json& state, const std::string& path) {
  for (const auto& o : state["objects"]) {
    if (o["path"] == path) return o["activeInHierarchy"].get<bool>();
  }
  ADD_FAILURE() << "no object " << path;
  return false;
}

TEST(SlingshotLoopTest, FromTheHubThroughLevelOneAndTwoBackToTheLevelSelect) {
  const nlohmann::json script = readJson(kScript);
  const nlohmann::json& scenes = script["expect"]["scenes"];
  TempFolder tmp;

  // Each screen is open at the frame the script waits for it: the taps reached their buttons.
  for (const std::string scene : {"MainMenu", "LEVEL_SELECT_new", "All_LevelsCatapult", "LEVEL2"}) {
    const int frame = scenes[scene].get<int>();
    EXPECT_EQ(playFor(tmp, frame + 1, scene)["scene"]["name"], scene) << "at frame " << frame;
  }

  const nlohmann::json end = playFor(tmp, script["expect"]["frames"].get<int>(), "end");
  EXPECT_EQ(end["scene"]["name"], "LEVEL_SELECT_new");
  EXPECT_EQ(end["store"]["level1"], 3) << "level 1 cleared with three stars";
  EXPECT_FALSE(end["store"].contains("level2")) << "level 2 was left, not played";
  EXPECT_EQ(end["Global"]["world"], "N");

  const std::string page = "Canvas/LevelSelect/Forest/Pages/Content/Page 1/";
  EXPECT_TRUE(activeInDump(end, page + "Level 1/3star"));
  EXPECT_FALSE(activeInDump(end, page + "Level 1/0star"));
  EXPECT_FALSE(activeInDump(end, page + "Level 2/Lock")) << "level 2 is open";
  EXPECT_TRUE(activeInDump(end, page + "Level 2/0star"));
  EXPECT_TRUE(activeInDump(end, page + "Level 3/Lock"));
}

}  // namespace
}  // namespace tw::test
