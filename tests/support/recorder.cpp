/*
 * Keeps one process-wide list of strings that test components append to and tests read back, whole
 * or filtered. The filters return copies in recorded order, so clearing the list later leaves
 * their results intact.
 */
#include "support/recorder.h"

#include "platform/scene/type_registry.h"

namespace tw::test {

std::vector<std::string>& journal() {
  // Built on the first call and kept between tests, so entries stay until someone clears the
  // returned reference.
  static std::vector<std::string> j;
  return j;
}

void note(const std::string& entry) { journal().push_back(entry); }

std::vector<std::string> journalFor(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : journal()) {
    // Matches only at position 0: "A." finds "A.Start" but not "BA.Start".
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  }
  return out;
}

std::vector<std::string> lifecycleOnly() {
  std::vector<std::string> out;
  for (const auto& e : journal()) {
    // ".Update" does not occur in "A.FixedUpdate", so each per-frame callback needs its own test.
    if (e.find(".Update") != std::string::npos || e.find(".FixedUpdate") != std::string::npos ||
        e.find(".LateUpdate") != std::string::npos) {
      continue;
    }
    out.push_back(e);
  }
  return out;
}

// Ping and Hit override no callback, so they are registered by name.
TW_COMPONENT(Recorder)
    .field("label", &Recorder::label)
    .message("Ping", &Recorder::Ping)
    .message("Hit", &Recorder::Hit);

TW_COMPONENT(Stats)
    .field("hp", &Stats::hp)
    .field("speed", &Stats::speed)
    .field("armed", &Stats::armed)
    .field("title", &Stats::title)
    .field("home", &Stats::home)
    .field("tint", &Stats::tint)
    .field("marks", &Stats::marks)
    .field("buddy", &Stats::buddy)
    .field("recorder", &Stats::recorder)
    .field("flock", &Stats::flock)
    .field("spawn", &Stats::spawn)
    .message("Damage", &Stats::Damage)
    .message("Rename", &Stats::Rename)
    .message("Arm", &Stats::Arm)
    .message("Reset", &Stats::Reset);

}  // namespace tw::test
