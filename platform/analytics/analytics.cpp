#include "platform/analytics/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/system/log.h"

namespace tw {
namespace {

struct State {
  std::mutex mutex;
  std::filesystem::path file;  // empty while events are kept in memory only
  std::deque<AnalyticsEvent> recent;
  std::set<std::string> reported;  // kinds of failure already logged since the last open()
};

State& state() {
  static State s;
  return s;
}

// Logs `message` the first time a failure of `kind` happens; a full disk would otherwise log
// once per event.
template <typename... Args>
void reportOnce(State& s, const std::string& kind, spdlog::format_string_t<Args...> fmt,
                Args&&... args) {
  if (!s.reported.insert(kind).second) return;
  log::error(fmt, std::forward<Args>(args)...);
}

std::string utcNow() {
  auto now = std::chrono::system_clock::now();
  auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64] = {};
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis < 0 ? millis + 1000 : millis));
  return text;
}

std::string lineOf(State& s, const AnalyticsEvent& event) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& entry : event.values) {
    std::visit([&](const auto& v) { values[entry.first] = v; }, entry.second);
  }
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = event.name;
  line["values"] = std::move(values);
  line["time"] = event.time;
  try {
    return line.dump();
  } catch (const nlohmann::json::type_error&) {
    // Only invalid UTF-8 makes dump() throw; keep the event, with the bad bytes replaced.
    reportOnce(s, "utf8",
               "analytics: event {} holds text that is not valid UTF-8; written "
               "with replacement characters",
               nlohmann::ordered_json(event.name)
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

// One write() of the whole line to a file opened for appending: the kernel puts it at the end
// of the file in one piece, and nothing is left in a buffer of ours.
bool append(State& s, const std::string& text) {
  const std::string path = s.file.string();
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    reportOnce(s, "open", "analytics: cannot open {}: {}", path, std::strerror(errno));
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reportOnce(s, "write", "analytics: cannot write {}: {}", path,
                 n < 0 ? std::strerror(errno) : "nothing written");
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && ok) {
    reportOnce(s, "write", "analytics: cannot write {}: {}", path, std::strerror(errno));
    ok = false;
  }
  return ok;
}

}  // namespace

void Analytics::open(const std::filesystem::path& folder) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.file = folder / kFileName;
  s.reported.clear();
}

void Analytics::close() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.file.clear();
}

bool Analytics::CustomEvent(std::string_view name, const AnalyticsValues& values) {
  try {
    State& s = state();
    std::lock_guard lock(s.mutex);
    AnalyticsEvent event{std::string(name), values, utcNow()};
    std::string line = s.file.empty() ? std::string() : lineOf(s, event) + "\n";
    s.recent.push_back(std::move(event));
    if (s.recent.size() > kRecentCapacity) s.recent.pop_front();
    return s.file.empty() || append(s, line);
  } catch (const std::exception& e) {
    try {
      log::error("analytics: event \"{}\" not recorded: {}", name.substr(0, 64), e.what());
    } catch (...) {
    }
    return false;
  } catch (...) {
    return false;
  }
}

std::vector<AnalyticsEvent> Analytics::recent() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return {s.recent.begin(), s.recent.end()};
}

void Analytics::clear() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.recent.clear();
}

}  // namespace tw
