/*
 * Forks one child per distinct item and passes each result back through a JSON file in a temporary
 * folder, as a child's memory is its own. The parent keeps up to the allowed number of children
 * running, waits for whichever ends first, and turns its exit status and file into a report.
 */
#include "tools/process_pool.h"

#include "platform/scene/assets.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tw::tools {
namespace {

namespace fs = std::filesystem;

// Runs `work(item)` in a child process; its report goes to `out` as JSON.
pid_t startChild(const std::function<nlohmann::json(int)>& work, int item, const fs::path& out,
                 const std::string& name) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  int status = 0;
  try {
    const nlohmann::json report = work(item);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << report.dump();
    if (!file.flush()) status = 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s %d: %s\n", name.c_str(), item, e.what());
    status = 3;
  }
  std::fflush(nullptr);
  // Skips the exit handlers and static destructors inherited from the parent; stdio is not flushed
  // either, hence the flush before.
  _exit(status);
}

}  // namespace

std::map<int, ChildReport> runInChildren(const std::vector<int>& items, int jobs,
                                         const std::function<nlohmann::json(int)>& work,
                                         const std::string& name) {
  std::vector<int> todo;
  for (int item : items) {
    // Keeps the first of each item, so 3,1,3 becomes 3,1 and no two children share an output file.
    if (std::find(todo.begin(), todo.end(), item) == todo.end()) todo.push_back(item);
  }
  std::string pattern = (fs::temp_directory_path() / "tarnwick-tool-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable string.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  const fs::path folder = pattern;
  auto outFile = [&](int item) { return folder / (std::to_string(item) + ".json"); };
  std::map<pid_t, int> running;
  std::map<int, ChildReport> reports;
  std::size_t next = 0;
  auto collect = [&](pid_t pid, int status) {
    const int item = running.at(pid);
    running.erase(pid);
    ChildReport report;
    try {
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(WIFSIGNALED(status)
                                     ? "the process was ended by signal " +
                                           std::to_string(WTERMSIG(status))
                                     : "the process failed");
      }
      report.report = AssetLibrary::readJson(outFile(item).string());
      report.ok = true;
    } catch (const std::exception& e) {
      report.error = std::string("the process ended without a report: ") + e.what();
    }
    reports[item] = std::move(report);
  };
  std::string failure;
  // After a failed fork nothing new starts, but the children already running are still waited for.
  while ((failure.empty() && next < todo.size()) || !running.empty()) {
    while (failure.empty() && next < todo.size() && static_cast<int>(running.size()) < jobs) {
      const int item = todo[next++];
      const pid_t pid = startChild(work, item, outFile(item), name);
      if (pid < 0) {
        failure = "fork failed";
        break;
      }
      running[pid] = item;
    }
    if (running.empty()) break;
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done > 0 && running.count(done)) collect(done, status);
    if (done < 0 && errno != EINTR) break;
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  // Thrown only here, once the children are reaped and the folder is removed.
  if (!failure.empty()) throw std::runtime_error(failure);
  return reports;
}

}  // namespace tw::tools
