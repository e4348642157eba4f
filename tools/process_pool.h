// Work done in processes of their own: the level tools measure each level in a child process
// (the engine and the game keep process-wide state, so two levels never share a process), up to
// a number of them at once, and gather what each child reports as JSON.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tw::tools {

struct ChildReport {
  bool ok = false;          // the child ended normally and its report could be read
  nlohmann::json report;    // what `work` returned
  std::string error;        // why not, when not ok
};

// Runs `work(item)` for every item (duplicates once), each in a forked child process, at most
// `jobs` at a time, and returns the reports by item. A child that throws, crashes or ends
// without a report comes back with ok false and the reason. `name` prefixes the children's
// messages on stderr. Throws std::runtime_error when no temporary folder can be made or a fork
// fails.
std::map<int, ChildReport> runInChildren(const std::vector<int>& items, int jobs,
                                         const std::function<nlohmann::json(int item)>& work,
                                         const std::string& name);

}  // namespace tw::tools
