// Analytics: the game's custom events, written one JSON line each to `analytics.jsonl` in the
// data folder.
//
// Line shape (one line per event, keys in this order, no spaces, ending in "\n"):
//
//   {"event":"<name>","values":{"<value name>":<value>,...},"time":"2024-05-01T12:34:56.789Z"}
//
// - "values" lists the values in ascending byte order of their names; a bool is true/false, an
//   int or double a JSON number (a NaN or infinite double is written as null, which JSON has no
//   number for), a string a JSON string.
// - "time" is the UTC wall clock when the event was sent, ISO-8601 with milliseconds.
// - Text that is not valid UTF-8 (in a name or a value) is written with U+FFFD in place of each
//   bad byte sequence, and the line stays valid JSON.
//
// Promises: CustomEvent() never throws and never stops the game. A failure to write (the folder
// is gone, the disk is full, ...) is logged once per kind of failure and the call returns false.
// Each line is handed to the system with a single append before the call returns: no event waits
// in a buffer of ours, so a crash loses none that was reported as written.
//
// Before open() events are only kept in memory (and CustomEvent() returns true). In both modes
// the last kRecentCapacity events stay readable through recent(), so tests can check what the
// game sent.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {

using AnalyticsValue = std::variant<bool, int, double, std::string>;
using AnalyticsValues = std::map<std::string, AnalyticsValue>;

// One sent event as it was handed to CustomEvent().
struct AnalyticsEvent {
  std::string name;
  AnalyticsValues values;
  std::string time;  // as written in the line
};

class Analytics {
 public:
  Analytics() = delete;

  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::size_t kRecentCapacity = 256;

  // From now on events are appended to kFileName in `folder`. Touches nothing on disk yet: a
  // folder that cannot be written shows as failures of the calls that follow.
  static void open(const std::filesystem::path& folder);

  // Back to keeping events in memory only.
  static void close();

  // Records the event and, after open(), appends its line. Returns false when the line could
  // not be written; never throws.
  static bool CustomEvent(std::string_view name, const AnalyticsValues& values = {});

  // The last kRecentCapacity events sent (written or not), oldest first.
  static std::vector<AnalyticsEvent> recent();

  // Forgets the events kept in memory; the file is left as it is.
  static void clear();
};

}  // namespace tw
