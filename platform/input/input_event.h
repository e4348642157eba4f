// InputEvent: one raw happening that a backend hands to the input state (a button pressed, a
// finger moved, a key released...). The state turns the queued events into each frame's view.
//
// Positions are pixels with the origin at the bottom-left corner of the screen; the backends
// convert from their own coordinates before pushing.
#pragma once

#include "platform/input/key_code.h"
#include "platform/scene/math.h"

#include <cstdint>
#include <optional>

namespace tw {

struct InputEvent {
  enum class Kind {
    MouseDown,     // `button` went down at `position`
    MouseUp,       // `button` went up (at `position`, when given)
    MouseMove,     // the mouse pointer is now at `position`
    FingerDown,    // finger `finger` touched the screen at `position`
    FingerMove,    // finger `finger` is now at `position`
    FingerUp,      // finger `finger` was lifted (at `position`, when given)
    FingerCancel,  // the system took finger `finger` away
    KeyDown,       // key `rawKey` (reported as `key`) went down
    KeyUp,         // key `rawKey` went up
    PinchBegin,    // two emulated fingers appear `spread` pixels apart, centred on `position`
    PinchMove,     // the emulated fingers' distance changes by `spread` pixels
    PinchEnd,      // the emulated fingers are lifted
  };

  Kind kind = Kind::MouseMove;
  std::optional<Vec2> position;
  // Mouse buttons: 0 left, 1 right, 2 middle.
  int button = 0;
  // The backend's own identity of a finger (SDL's finger id, a script's finger number).
  std::int64_t finger = 0;
  // The key as the game names it (None for a key without a code)...
  KeyCode key = KeyCode::None;
  // ...and the backend's own identity of the key, so that keys without a code are still told
  // apart for anyKey().
  std::int64_t rawKey = 0;
  float spread = 0.0f;

  static InputEvent mouseDown(int button, Vec2 at) { return make(Kind::MouseDown, at, button); }
  static InputEvent mouseUp(int button, std::optional<Vec2> at = std::nullopt) {
    return make(Kind::MouseUp, at, button);
  }
  static InputEvent mouseMove(Vec2 at) { return make(Kind::MouseMove, at); }
  static InputEvent fingerDown(std::int64_t finger, Vec2 at) {
    return make(Kind::FingerDown, at, 0, finger);
  }
  static InputEvent fingerMove(std::int64_t finger, Vec2 at) {
    return make(Kind::FingerMove, at, 0, finger);
  }
  static InputEvent fingerUp(std::int64_t finger, std::optional<Vec2> at = std::nullopt) {
    return make(Kind::FingerUp, at, 0, finger);
  }
  static InputEvent fingerCancel(std::int64_t finger) {
    return make(Kind::FingerCancel, std::nullopt, 0, finger);
  }
  // A key with a code; its raw identity is the code itself.
  static InputEvent keyDown(KeyCode key) { return keyEvent(Kind::KeyDown, key); }
  static InputEvent keyUp(KeyCode key) { return keyEvent(Kind::KeyUp, key); }
  static InputEvent pinchBegin(Vec2 centre, float spread) {
    InputEvent e = make(Kind::PinchBegin, centre);
    e.spread = spread;
    return e;
  }
  static InputEvent pinchMove(float by) {
    InputEvent e = make(Kind::PinchMove, std::nullopt);
    e.spread = by;
    return e;
  }
  static InputEvent pinchEnd() { return make(Kind::PinchEnd, std::nullopt); }

 private:
  static InputEvent make(Kind kind, std::optional<Vec2> at, int button = 0,
                         std::int64_t finger = 0) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    e.button = button;
    e.finger = finger;
    return e;
  }
  static InputEvent keyEvent(Kind kind, KeyCode key) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    e.rawKey = static_cast<std::int64_t>(key);
    return e;
  }
};

}  // namespace tw
