// A write the store has reported as done must survive the writing process being killed at any
// later moment. A real child process writes to a real file and reports each completed write
// through a pipe; it is killed with SIGKILL mid-stream and the file is then reopened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"
#include "support/temp_folder.h"

namespace tw {
namespace {

constexpr std::int32_t kReportsBeforeKill = 200;
constexpr std::int32_t kMaxWrites = 10'000'000;  // far more than the child lives to write

std::string keyOf(std::int32_t i) {
  return "level" + std::to_string(i);
}
std::string textOf(std::int32_t i) {
  return "value " + std::to_string(i);
}

bool readReport(int fd, std::int32_t* report) {
  auto* bytes = reinterpret_cast<char*>(report);
  std::size_t got = 0;
  while (got < sizeof *report) {
    ssize_t n = read(fd, bytes + got, sizeof *report - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int reportFd) {
  try {
    auto store = KeyValueStore::openFile(file);
    for (std::int32_t i = 0; i < kMaxWrites; ++i) {
      // Alternate the two types, and overwrite one key every time.
      bool ok = (i % 2 == 0) ? store->setInt(keyOf(i), i) : store->setString(keyOf(i), textOf(i));
      if (!ok || !store->setInt("counter", i)) _exit(3);
      if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
  } catch (...) {
    _exit(2);
  }
  _exit(0);
}

TEST(StoreDurability, EveryReportedWriteSurvivesKill9) {
  test::TempFolder folder;
  const auto file = folder / "progress.db";
  int pipeFds[2] = {-1, -1};
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    writeUntilKilled(file, pipeFds[1]);
  }
  close(pipeFds[1]);

  std::vector<std::int32_t> reported;
  std::int32_t report = 0;
  while (static_cast<std::int32_t>(reported.size()) < kReportsBeforeKill &&
         readReport(pipeFds[0], &report)) {
    reported.push_back(report);
  }
  kill(child, SIGKILL);
  // Reports already in the pipe when the child died were completed writes too.
  while (readReport(pipeFds[0], &report)) reported.push_back(report);
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended on its own (status " << status << ") before it could be killed";
  ASSERT_GE(static_cast<std::int32_t>(reported.size()), kReportsBeforeKill);

  auto store = KeyValueStore::openFile(file);
  for (std::int32_t i : reported) {
    SCOPED_TRACE(keyOf(i));
    if (i % 2 == 0) {
      ASSERT_EQ(store->getInt(keyOf(i), -1), i);
    } else {
      ASSERT_EQ(store->getString(keyOf(i), "absent"), textOf(i));
    }
  }
  // The overwritten key holds the last reported value, or the next one if the child was killed
  // between committing it and reporting it.
  const std::int32_t last = reported.back();
  const std::int32_t counter = store->getInt("counter", -1);
  EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after " << last;
}

}  // namespace
}  // namespace tw
