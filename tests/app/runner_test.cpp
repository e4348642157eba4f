// The runner binary as a user runs it: flags, exit status, the state dump.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tw::test {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RunnerTest : public ::testing::Test {
 protected:
  // Runs tarnwick with `args`; returns its exit status.
  int run(const std::string& args) {
    std::string cmd = std::string(TW_RUNNER_PATH) + " " + args + " > " + (tmp.path() / "out.txt").string() +
                      " 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string output() { return readFile((tmp.path() / "out.txt").string()); }
  std::string fixtureArgs() {
    const std::string root = std::string(TW_TEST_FIXTURES) + "/runner";
    return "--headless --assets " + root + " --data-dir " + (tmp.path() / "data").string();
  }

  TempFolder tmp;
};

TEST_F(RunnerTest, TwoRunsOfTheSameSceneAndFramesGiveIdenticalDumps) {
  const std::string a = (tmp.path() / "a.json").string();
  const std::string b = (tmp.path() / "b.json").string();
  ASSERT_EQ(run(fixtureArgs() + " --scene Fixture --frames 120 --dump-state " + a), 0) << output();
  ASSERT_EQ(run(fixtureArgs() + " --scene Fixture --frames 120 --dump-state " + b), 0) << output();
  const std::string first = readFile(a);
  EXPECT_EQ(first, readFile(b));

  nlohmann::json dump = nlohmann::json::parse(first);
  EXPECT_EQ(dump["scene"]["name"], "Fixture");
  EXPECT_EQ(dump["scene"]["buildIndex"], 0);
  EXPECT_EQ(dump["frame"], 120);
  EXPECT_NEAR(dump["time"].get<double>(), 2.0, 1e-6);
  std::vector<std::string> paths;
  for (const auto& o : dump["objects"]) paths.push_back(o["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"Main Camera", "Lvl1", "Lvl1/Bow", "Lvl1/Lantern A",
                                             "Lvl1/Lantern A/Flame", "Lvl1/Lantern B",
                                             "Lvl1/Lantern B/Flame"}))
      << "template instances take the instance's name";
  const auto& bow = dump["objects"][2];
  EXPECT_EQ(bow["tag"], "Player");
  EXPECT_EQ(bow["position"], nlohmann::json::array({-4.0, 0.0, 0.0})) << "world position";
  EXPECT_EQ(bow["components"][0]["type"], "Transform");
  EXPECT_NEAR(bow["components"][0]["fields"]["rotation"].get<double>(), 45.0, 0.01)
      << "its TweenAnimation turned it from 15 to 45 degrees in 2 s";
  EXPECT_EQ(bow["components"][1]["type"], "TweenAnimation");
  EXPECT_EQ(bow["components"][1]["fields"]["kind"], "rotate");
  EXPECT_FALSE(dump["objects"][6]["active"].get<bool>());
  EXPECT_TRUE(dump.contains("store"));
  EXPECT_TRUE(dump.contains("Global"));
  EXPECT_TRUE(dump.contains("GlobalValue"));
}

TEST_F(RunnerTest, ABadSceneIsAClearErrorAtStartUp) {
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {fixtureArgs() + " --scene Nowhere", "scene 'Nowhere' is neither in"},
      {fixtureArgs() + " --build-index 7", "build index 7 is not in"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 1) << c.args;
    EXPECT_NE(output().find(c.message), std::string::npos) << output();
  }
}

// A data folder where progress cannot be kept does not stop the game: the run goes on with its
// progress in memory, the log names the path and the cause, and the notice is shown once.
TEST_F(RunnerTest, AFolderWhereProgressCannotBeKeptStillRunsAndSaysSoOnce) {
  struct Case {
    std::filesystem::path dataDir;
    std::string named;  // the path the error line names
  };
  const std::string root = std::string(TW_TEST_FIXTURES) + "/runner";
  // A folder standing where the progress file should be.
  std::filesystem::create_directories(tmp.path() / "broken" / "progress.db");
  // A data folder that cannot be made: its parent is a regular file.
  std::ofstream(tmp.path() / "plain-file") << "x";
  const Case cases[] = {
      {tmp.path() / "broken", (tmp.path() / "broken" / "progress.db").string()},
      {tmp.path() / "plain-file" / "data", (tmp.path() / "plain-file" / "data").string()},
  };
  const std::string notice = "toast: Progress can't be saved on this device";
  for (const Case& c : cases) {
    const std::string dump = (tmp.path() / "dump.json").string();
    std::filesystem::remove(dump);
    ASSERT_EQ(run("--headless --assets " + root + " --data-dir " + c.dataDir.string() +
                  " --scene Fixture --frames 30 --lang en --dump-state " + dump),
              0)
        << output();
    const std::string out = output();
    const auto error = out.find("[error] store: progress is not kept: ");
    ASSERT_NE(error, std::string::npos) << out;
    const std::string line = out.substr(error, out.find('\n', error) - error);
    EXPECT_NE(line.find(c.named), std::string::npos) << line;
    const auto first = out.find(notice);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(notice, first + 1), std::string::npos) << "shown once: " << out;
    EXPECT_EQ(nlohmann::json::parse(readFile(dump))["store"], nlohmann::json::object());
  }
  // The notice is in the player's language.
  ASSERT_EQ(run("--headless --assets " + root + " --data-dir " + cases[0].dataDir.string() +
                " --scene Fixture --frames 2 --lang de"),
            0)
      << output();
  EXPECT_NE(output().find("toast: Fortschritt kann auf diesem Gerät nicht gespeichert werden"),
            std::string::npos)
      << output();
}

// A damaged progress file does not keep the player out: the run starts on a fresh store, says
// why, and leaves the damaged file beside it as it was.
TEST_F(RunnerTest, ADamagedStoreIsKeptAsideAndTheGameStartsOnAFreshOne) {
  const std::filesystem::path data = tmp.path() / "data";
  std::filesystem::create_directories(data);
  const std::string garbage = "this is not a database, only some text of the wrong kind";
  std::ofstream(data / "progress.db") << garbage;
  const std::string dump = (tmp.path() / "dump.json").string();
  ASSERT_EQ(run(fixtureArgs() + " --scene Fixture --frames 1 --dump-state " + dump), 0) << output();
  EXPECT_NE(output().find((data / "progress.db").string() + " is damaged"), std::string::npos)
      << output();
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("progress.db.damaged-", 0) != 0) continue;
    ++aside;
    EXPECT_EQ(readFile(entry.path().string()), garbage);
    EXPECT_NE(output().find(name), std::string::npos) << "the message names where it went";
  }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(nlohmann::json::parse(readFile(dump))["store"], nlohmann::json::object());
}

}  // namespace
}  // namespace tw::test
