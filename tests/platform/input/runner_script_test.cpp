// The runner binary with --script: a good timeline runs, a bad one stops the run at start-up.
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw::test {
namespace {

// Runs the real runner program through the shell and judges it by its exit code, its printed
// output and the files it leaves. run() captures the output in the temporary folder, output()
// reads it back, and args() supplies the options common to the runs.
class RunnerScriptTest : public ::testing::Test {
 protected:
  int run(const std::string& args) {
    std::string cmd = std::string(TW_RUNNER_PATH) + " " + args + " > " +
                      (tmp.path() / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    // An exit code is only valid after a normal exit; a run ended by a signal gives -1, which
    // matches neither expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Holds the latest run only, since each run overwrites the file.
  std::string output() {
    std::ifstream in(tmp.path() / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string args() {
    return "--headless --assets " + std::string(TW_TEST_FIXTURES) + "/runner --data-dir " +
           (tmp.path() / "data").string() + " --scene Fixture --frames 20";
  }
  static std::string fixture(const std::string& name) {
    return std::string(TW_TEST_FIXTURES) + "/input/" + name;
  }

  TempFolder tmp;
};

TEST_F(RunnerScriptTest, AScriptRunsAndABadOneIsAClearErrorBeforeAnythingOpens) {
  const std::string dump = (tmp.path() / "state.json").string();
  ASSERT_EQ(run(args() + " --script " + fixture("drag.json") + " --dump-state " + dump), 0)
      << output();
  EXPECT_TRUE(std::filesystem::exists(dump));

  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {fixture("bad_entry.json"),
       "tarnwick: " + fixture("bad_entry.json") +
           ": events[1] (frame 3): unknown action \"drag\"; expected one of press,"},
      {(tmp.path() / "nowhere.json").string(),
       (tmp.path() / "nowhere.json").string() + ": the input script cannot be read"},
  };
  for (const Case& c : cases) {
    // The good run above used the same data folder, so it is removed first; otherwise the last
    // check could find that run's leftovers.
    std::filesystem::remove_all(tmp.path() / "data");
    EXPECT_EQ(run(args() + " --script " + c.script), 1) << c.script;
    EXPECT_NE(output().find(c.message), std::string::npos) << output();
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "data"))
        << "the data folder is not made for a run that cannot start";
  }
}

}  // namespace
}  // namespace tw::test
