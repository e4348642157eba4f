/*
 * Turns a JSON timeline into input events and replays them frame by frame. Parsing checks every
 * entry against one table of actions and sorts the entries by frame; delivery then walks them once
 * with a cursor that only moves forward. The checks matter later: delivery reads optional values
 * without testing them wherever the table makes them required. Positions and lengths stay in the
 * script's units until delivery, when the current screen size turns them into pixels.
 */
#include "platform/input/scripted_input.h"

#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/system/json_text.h"
#include "platform/system/screen.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>

namespace tw {
namespace {

using nlohmann::json;

// One row per action drives the checks in parse(). A key that deliver() dereferences without a
// test must be listed as required here, as "at" is for press and "by" for pinchMove.
struct ActionInfo {
  const char* name;
  // Keys an entry of this action may carry besides "frame", "action" and "units".
  std::initializer_list<const char*> keys;
  // Keys it must carry.
  std::initializer_list<const char*> required;
};

// In the order of ScriptedInput::Action.
const ActionInfo kActions[] = {
    {"press", {"at", "button"}, {"at"}},
    {"release", {"at", "button"}, {}},
    {"move", {"at"}, {"at"}},
    {"touchDown", {"finger", "at"}, {"finger", "at"}},
    {"touchMove", {"finger", "at"}, {"finger", "at"}},
    {"touchUp", {"finger", "at"}, {"finger"}},
    {"touchCancel", {"finger"}, {"finger"}},
    {"keyDown", {"key"}, {"key"}},
    {"keyUp", {"key"}, {"key"}},
    {"pinchBegin", {"at", "spread"}, {}},
    {"pinchMove", {"by"}, {"by"}},
    {"pinchEnd", {}, {}},
};

std::string actionList() {
  std::string out;
  for (const ActionInfo& a : kActions) {
    if (!out.empty()) out += ", ";
    out += a.name;
  }
  return out;
}

// A short rendering of a JSON value for messages.
std::string shown(const json& v) {
  return jsonExcerpt(v);
}

// Returns false for any other value and leaves `normalised` as it was.
bool parseUnits(const json& v, bool& normalised) {
  if (v == "pixels") {
    normalised = false;
    return true;
  }
  if (v == "normalised") {
    normalised = true;
    return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InputScriptError(file + ": the input script cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parse(buffer.str(), file);
}

// The first broken rule throws and the partly built script is destroyed, so a caller gets a whole
// script or none.
std::unique_ptr<ScriptedInput> ScriptedInput::parse(std::string_view text,
                                                    const std::string& name) {
  json doc;
  try {
    doc = parseJsonText(text);
  } catch (const JsonTextError& e) {
    // Rethrown as InputScriptError, so malformed JSON and broken script rules reach the caller as
    // the same type, both naming the file.
    throw InputScriptError(name + ": " + e.what());
  }
  // Always throws, so the code after each check may rely on what was checked.
  auto fail = [&](const std::string& what) { throw InputScriptError(name + ": " + what); };
  if (!doc.is_object()) fail("expected an object with \"events\"");
  for (const auto& [key, value] : doc.items()) {
    if (key != "units" && key != "events" && key != "expect") fail("unknown key '" + key + "'");
  }
  // What a run of the script should end with, for the tools that check it; the input ignores it.
  if (doc.contains("expect") && !doc["expect"].is_object()) {
    fail("'expect' must be an object, got " + shown(doc["expect"]));
  }
  bool fileNormalised = false;
  if (doc.contains("units") && !parseUnits(doc["units"], fileNormalised)) {
    fail("'units' must be \"pixels\" or \"normalised\", got " + shown(doc["units"]));
  }
  if (!doc.contains("events")) fail("missing \"events\" (a list of entries)");
  const json& events = doc["events"];
  if (!events.is_array()) fail("\"events\" must be a list of entries");

  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<ScriptedInput> script(new ScriptedInput());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const json& e = events[i];
    std::string where = "events[" + std::to_string(i) + "]";
    // Holds `where` by reference, so messages grow more exact as the entry is read: "events[3]",
    // then "events[3] (frame 12)", then "events[3] (frame 12, press)".
    auto bad = [&](const std::string& what) { fail(where + ": " + what); };
    if (!e.is_object()) bad("expected an object, got " + shown(e));

    Entry entry;
    if (!e.contains("frame")) bad("missing 'frame'");
    const json& frame = e["frame"];
    // The integer test comes first, so a number stored as floating point, such as 10.0, is
    // refused.
    const auto frameNumber =
        frame.is_number_integer() ? jsonInteger(frame, 1, std::numeric_limits<int>::max())
                                  : std::nullopt;
    if (!frameNumber) bad("'frame' must be a whole number of at least 1, got " + shown(frame));
    entry.frame = static_cast<int>(*frameNumber);
    const std::string prefix = where + " (frame " + std::to_string(entry.frame);
    where = prefix + ")";

    if (!e.contains("action")) bad("missing 'action' (one of " + actionList() + ")");
    const json& action = e["action"];
    const ActionInfo* info = nullptr;
    for (const ActionInfo& a : kActions) {
      // An action that is not a string equals no name and ends in the unknown action error.
      if (action == a.name) info = &a;
    }
    if (!info) bad("unknown action " + shown(action) + "; expected one of " + actionList());
    // The row's index is the enum value: "move" is row 2 and Action::Move is 2. Reordering either
    // list alone would swap actions.
    entry.action = static_cast<Action>(info - kActions);
    where = prefix + ", " + info->name + ")";

    for (const auto& item : e.items()) {
      const std::string& key = item.key();
      if (key == "frame" || key == "action" || key == "units") continue;
      if (std::none_of(info->keys.begin(), info->keys.end(),
                       [&](const char* k) { return key == k; })) {
        bad("'" + key + "' does not apply to " + info->name);
      }
    }
    for (const char* key : info->required) {
      if (!e.contains(key)) bad(std::string("missing '") + key + "'");
    }

    // The entry starts from the file's units, and its own "units" replaces them for this entry
    // only.
    entry.normalised = fileNormalised;
    if (e.contains("units") && !parseUnits(e["units"], entry.normalised)) {
      bad("'units' must be \"pixels\" or \"normalised\", got " + shown(e["units"]));
    }
    if (e.contains("at")) {
      const json& at = e["at"];
      // The size is tested before at[0] and at[1] are read, because indexing a const JSON array
      // past its end is undefined.
      if (!at.is_array() || at.size() != 2 || !jsonFloat(at[0]) || !jsonFloat(at[1])) {
        bad("'at' must be [x, y], two numbers, got " + shown(at));
      }
      entry.at = Vec2{*jsonFloat(at[0]), *jsonFloat(at[1])};
    }
    if (e.contains("button")) {
      const json& b = e["button"];
      const auto button = b.is_number_integer() ? jsonInteger(b, 0, 2) : std::nullopt;
      if (!button) bad("'button' must be 0 (left), 1 (right) or 2 (middle), got " + shown(b));
      entry.button = static_cast<int>(*button);
    }
    if (e.contains("finger")) {
      const json& f = e["finger"];
      const auto finger = f.is_number_integer()
                              ? jsonInteger(f, 0, std::numeric_limits<std::int64_t>::max())
                              : std::nullopt;
      if (!finger) bad("'finger' must be a whole number, 0 or more, got " + shown(f));
      entry.finger = *finger;
    }
    if (e.contains("key")) {
      const json& k = e["key"];
      std::optional<KeyCode> code;
      // "None" has no code by name, so it is refused like an unknown key.
      if (k.is_string()) code = keyCodeFromName(k.get<std::string>());
      if (!code) bad("'key' must be a key name such as \"Escape\" or \"Space\", got " + shown(k));
      entry.key = *code;
    }
    if (e.contains("spread")) {
      const json& s = e["spread"];
      const auto spread = jsonFloat(s);
      // Written as a negated comparison so that a NaN would fail too, along with 0 and negative
      // numbers.
      if (!spread || !(*spread > 0.0f)) bad("'spread' must be a number above 0, got " + shown(s));
      entry.length = *spread;
    }
    // Shares `length` with "spread"; no action accepts both keys, so neither can overwrite the
    // other. Zero and negative values pass.
    if (e.contains("by")) {
      const json& b = e["by"];
      const auto by = jsonFloat(b);
      if (!by) bad("'by' must be a number, got " + shown(b));
      entry.length = *by;
    }
    script->entries_.push_back(entry);
  }
  // deliver() stops at the first entry of a later frame, so the list must be in frame order. The
  // stable sort keeps file order within a frame, which holds a press before its release.
  std::stable_sort(script->entries_.begin(), script->entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
  return script;
}

void ScriptedInput::deliver(int frame, InputState& state) {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // Using <= catches up on frames that were not seen: if the first call is for frame 50, entries
  // for 10 and 40 are both pushed then.
  for (; next_ < entries_.size() && entries_[next_].frame <= frame; ++next_) {
    const Entry& e = entries_[next_];
    std::optional<Vec2> at = e.at;
    // On a 1280 by 720 screen, [0.5, 0.5] becomes (640, 360). The scaling works on a copy, leaving
    // the stored entry in its own units.
    if (at && e.normalised) at = Vec2{at->x * w, at->y * h};
    std::optional<float> length = e.length;
    // Lengths scale by the width alone: 0.25 on a 1280 pixel wide screen is 320 pixels.
    if (length && e.normalised) *length *= w;
    switch (e.action) {
      case Action::Press:
        state.push(InputEvent::mouseDown(e.button, *at));
        break;
      case Action::Release:
        // `at` is passed on as an optional, since a release may come without a position.
        state.push(InputEvent::mouseUp(e.button, at));
        break;
      case Action::Move:
        state.push(InputEvent::mouseMove(*at));
        break;
      case Action::TouchDown:
        state.push(InputEvent::fingerDown(e.finger, *at));
        break;
      case Action::TouchMove:
        state.push(InputEvent::fingerMove(e.finger, *at));
        break;
      case Action::TouchUp:
        state.push(InputEvent::fingerUp(e.finger, at));
        break;
      case Action::TouchCancel:
        state.push(InputEvent::fingerCancel(e.finger));
        break;
      case Action::KeyDown:
        state.push(InputEvent::keyDown(e.key));
        break;
      case Action::KeyUp:
        state.push(InputEvent::keyUp(e.key));
        break;
      case Action::PinchBegin:
        // The defaults are filled in after the scaling and are already pixels, so a normalised
        // pinchBegin without "spread" still gets kDefaultPinchSpread unscaled.
        state.push(InputEvent::pinchBegin(at.value_or(Vec2{w * 0.5f, h * 0.5f}),
                                          length.value_or(InputState::kDefaultPinchSpread)));
        break;
      case Action::PinchMove:
        state.push(InputEvent::pinchMove(*length));
        break;
      case Action::PinchEnd:
        state.push(InputEvent::pinchEnd());
        break;
    }
  }
}

}  // namespace tw
