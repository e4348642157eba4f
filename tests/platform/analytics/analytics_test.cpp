/*
 * Tests the static Analytics interface from both sides: what recent() keeps in memory and what
 * reaches the file named kFileName in the opened folder. An event takes both paths. It is
 * remembered even when nothing is open or the write fails, while CustomEvent's result tells
 * whether the call succeeded. All state belongs to the class and not to an object, so the fixture
 * closes and clears it around each test.
 */
#include "platform/analytics/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace tw {
namespace {

// Reads the file while analytics still has it open, so a line must have reached the file by the
// time CustomEvent returns. A missing file gives an empty list, which the callers' size checks
// then report.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AnalyticsTest : public testing::Test {
 protected:
  // Runs before the test as well as after it, so events left by other code in the same process
  // cannot upset the counts.
  void SetUp() override {
    Analytics::close();
    Analytics::clear();
  }
  void TearDown() override {
    Analytics::close();
    Analytics::clear();
  }
};

TEST_F(AnalyticsTest, BeforeOpenEventsAreOnlyKeptInMemory) {
  EXPECT_TRUE(Analytics::CustomEvent("N_LevelStart", {{"level", 3}}));
  auto recent = Analytics::recent();
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].name, "N_LevelStart");
  EXPECT_EQ(recent[0].values, (AnalyticsValues{{"level", 3}}));
}

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsValues) {
  test::TempFolder folder;
  Analytics::open(folder.path());
  ASSERT_TRUE(Analytics::CustomEvent(
      "D_LevelCleared",
      {{"world", "D"}, {"level", 13}, {"stars", 2.5}, {"rewardUsed", true}, {"retry", -1}}));
  ASSERT_TRUE(Analytics::CustomEvent("Quit"));

  auto lines = linesOf(folder / Analytics::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  // Keys in the documented order, values in name order, time as UTC with milliseconds.
  std::regex shape(
      R"re(\{"event":"D_LevelCleared","values":\{"level":13,"retry":-1,"rewardUsed":true,)re"
      R"re("stars":2\.5,"world":"D"\},"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z"\})re");
  EXPECT_TRUE(std::regex_match(lines[0], shape)) << lines[0];

  auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["event"], "Quit");
  EXPECT_EQ(second["values"], nlohmann::json::object());
  auto recent = Analytics::recent();
  ASSERT_EQ(recent.size(), 2u);
  // The time in the file and the one in memory must be the same string, so an event's clock is
  // read once and not once per destination.
  EXPECT_EQ(second["time"], recent[1].time);
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8IsWrittenAsValidJsonWithReplacements) {
  test::TempFolder folder;
  Analytics::open(folder.path());
  test::LogCapture log;
  // 0xff can never occur in UTF-8, and 0xc3 opens a two-byte sequence that the end of the string
  // cuts off. Each becomes U+FFFD, the bytes ef bf bd.
  EXPECT_TRUE(Analytics::CustomEvent("bad\xff name", {{"text", std::string("caf\xc3")}}));
  EXPECT_TRUE(log.contains("error", "not valid UTF-8"));

  auto lines = linesOf(folder / Analytics::kFileName);
  ASSERT_EQ(lines.size(), 1u);
  auto line = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(line["event"], "bad\xef\xbf\xbd name");
  EXPECT_EQ(line["values"]["text"], "caf\xef\xbf\xbd");
}

struct WriteFailure {
  std::string name;
  // Makes `folder` a place analytics cannot write to, and returns the folder to open.
  std::filesystem::path (*prepare)(const std::filesystem::path& folder);
};

TEST_F(AnalyticsTest, AFailedWriteReturnsFalseLogsOnceAndKeepsTheEvent) {
  // The first two cases give a path where no file can be created. On Linux /dev/full opens
  // normally and fails only when data is written, so the third case catches code that checks the
  // open alone.
  const std::vector<WriteFailure> cases = {
      {"folder gone", [](const std::filesystem::path& folder) { return folder / "removed"; }},
      {"folder is a plain file",
       [](const std::filesystem::path& folder) {
         std::ofstream(folder / "file") << "x";
         return folder / "file";
       }},
      {"disk full",
       [](const std::filesystem::path& folder) {
         std::filesystem::create_symlink("/dev/full", folder / Analytics::kFileName);
         return folder;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    // Each case expects two remembered events and one logged error, so memory is emptied here, and
    // open() must allow the error to be logged again.
    Analytics::clear();
    Analytics::open(c.prepare(folder.path()));
    test::LogCapture log;
    // Both start as true so that a call that throws, and so assigns nothing, also fails the checks
    // below.
    bool first = true;
    bool second = true;
    EXPECT_NO_THROW(first = Analytics::CustomEvent("N_LevelStart", {{"level", 1}}));
    EXPECT_NO_THROW(second = Analytics::CustomEvent("N_LevelStart", {{"level", 2}}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    int errors = 0;
    for (const auto& line : log.lines()) errors += line.rfind("error analytics", 0) == 0;
    EXPECT_EQ(errors, 1) << testing::PrintToString(log.lines());
    EXPECT_EQ(Analytics::recent().size(), 2u);
  }
}

TEST_F(AnalyticsTest, WritingResumesWhenTheFolderComesBack) {
  test::TempFolder folder;
  const auto data = folder / "data";
  Analytics::open(data);
  // Opening does not create the folder, so this write fails. The event is not written later
  // either: the file ends up with one line, "kept".
  EXPECT_FALSE(Analytics::CustomEvent("lost"));
  std::filesystem::create_directory(data);
  EXPECT_TRUE(Analytics::CustomEvent("kept"));
  auto lines = linesOf(data / Analytics::kFileName);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "kept");
}

TEST_F(AnalyticsTest, MemoryKeepsTheLatestEventsOnly) {
  // With 44 events more than fit, e0 to e43 are dropped and e44 becomes the oldest one left.
  const int sent = static_cast<int>(Analytics::kRecentCapacity) + 44;
  for (int i = 0; i < sent; ++i) Analytics::CustomEvent("e" + std::to_string(i));
  auto recent = Analytics::recent();
  ASSERT_EQ(recent.size(), Analytics::kRecentCapacity);
  EXPECT_EQ(recent.front().name, "e44");
  EXPECT_EQ(recent.back().name, "e" + std::to_string(sent - 1));
  Analytics::clear();
  EXPECT_TRUE(Analytics::recent().empty());
}

}  // namespace
}  // namespace tw
