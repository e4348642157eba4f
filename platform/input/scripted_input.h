// ScriptedInput: a backend that replays a timeline of input read from a JSON file, for the
// headless runner (--script FILE), tests and tools.
//
// The file is one object:
//
//   {
//     "units": "pixels",                       optional: "pixels" (default) or "normalised"
//     "expect": { ... },                       optional: what a run should end with, for the
//                                              tools that check it (any object; not read here)
//     "events": [
//       { "frame": 10, "action": "press", "at": [640, 360] },
//       { "frame": 11, "action": "move", "at": [600, 340] },
//       { "frame": 20, "action": "release" },
//       { "frame": 30, "action": "press", "at": [0.5, 0.5], "units": "normalised" },
//       { "frame": 40, "action": "touchDown", "finger": 0, "at": [100, 200] },
//       { "frame": 50, "action": "keyDown", "key": "Escape" },
//       { "frame": 60, "action": "pinchBegin", "at": [640, 360], "spread": 200 },
//       { "frame": 61, "action": "pinchMove", "by": 40 },
//       { "frame": 70, "action": "pinchEnd" }
//     ]
//   }
//
// Every entry has "frame" (a whole number, at least 1: the engine's frame count, the first
// frame being 1) and "action"; "units" overrides the file's units for that entry. Actions:
//
//   press        "at" [x, y]; "button" 0 left (default), 1 right, 2 middle
//   release      "at" optional (default: where the pointer is); "button" as for press
//   move         "at": the mouse pointer moves there
//   touchDown    "finger" (a whole number, 0 or more: the script's name for the finger), "at"
//   touchMove    "finger", "at"
//   touchUp      "finger", "at" optional
//   touchCancel  "finger"
//   keyDown      "key": a KeyCode name ("Escape", "Space", "Return", "UpArrow", "A", "Alpha1",
//   keyUp        "F11"...; see key_code.h)
//   pinchBegin   the two emulated pinch fingers appear: "at" their centre (default: the middle
//                of the screen), "spread" their distance (default 200 pixels)
//   pinchMove    "by": their distance grows by this much (shrinks when negative)
//   pinchEnd     they are lifted
//
// Positions are pixels with the origin at the bottom-left corner, or normalised screen units
// (x divided by the screen width, y by its height, so [0.5, 0.5] is the middle). Lengths
// ("spread", "by") are pixels, or with normalised units fractions of the screen width (the pinch
// fingers lie side by side). Normalised values are turned into pixels with the screen size at
// the frame they are delivered.
//
// Entries are delivered in frame order (entries of one frame in file order) at the start of
// their frame. The input state then applies them as it applies any events: a control changes at
// most once per frame, so a press and a release given for the same frame are seen as a press in
// that frame and a release in the next (see input_state.h). Entries whose frame has already
// passed when the backend is attached are delivered on the first frame it sees.
//
// A file that cannot be read, is not JSON or breaks any rule above is refused with an
// InputScriptError whose message names the file and the entry ("input.json: events[3] (frame
// 12, press): 'at' must be [x, y], two numbers").
#pragma once

#include "platform/input/input_backend.h"
#include "platform/input/key_code.h"
#include "platform/scene/math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedInput : public InputBackend {
 public:
  // Reads and checks `file`. Throws InputScriptError.
  static std::unique_ptr<ScriptedInput> load(const std::string& file);
  // Checks `text`; `name` stands for the file in messages. Throws InputScriptError.
  static std::unique_ptr<ScriptedInput> parse(std::string_view text, const std::string& name);

  void deliver(int frame, InputState& state) override;

  std::size_t entryCount() const { return entries_.size(); }
  // The frame of the last entry (0 for an empty script).
  int lastFrame() const { return entries_.empty() ? 0 : entries_.back().frame; }
  // Every entry has been delivered.
  bool finished() const { return next_ >= entries_.size(); }

 private:
  enum class Action {
    Press,
    Release,
    Move,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    PinchBegin,
    PinchMove,
    PinchEnd,
  };
  struct Entry {
    int frame = 1;
    Action action = Action::Move;
    bool normalised = false;
    std::optional<Vec2> at;
    int button = 0;
    std::int64_t finger = 0;
    KeyCode key = KeyCode::None;
    std::optional<float> length;  // "spread" or "by"
  };

  ScriptedInput() = default;

  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

}  // namespace tw
