// Input: the static facade the game reads input through, with the familiar names.
//
// Everything reads the current engine's InputSystem state, which changes only at the start of a
// frame (see input_state.h): every component sees the same values all frame, and reading never
// consumes a press, so UI and world input both see it (pointerPressClaimed() tells which presses
// went to the UI). A press a full-screen ad or a banner took reads as never made. With no engine
// running every query reads as "nothing held, no touches".
//
// - Mouse button 0 is the primary pointer: the left mouse button or the first finger. "Fire1"
//   is the same button. Buttons 1 (right) and 2 (middle) are the mouse's only.
// - mousePosition() is in pixels, origin at the bottom-left corner, z = 0; it follows the mouse
//   and the first finger and keeps its last value when neither is down.
// - Touches come from fingers only; a mouse makes none. The desktop pinch emulation (mouse wheel,
//   or ctrl + left drag) adds two touches whose distance changes; they do not press the pointer.
// - The back key is Escape (Android's back button arrives as Escape).
#pragma once

#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/scene/math.h"

#include <string_view>

namespace tw {

class InputState;

struct Input {
  // Held this frame / went down this frame / went up this frame.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec3 mousePosition();
  // The current press of the primary pointer (held, or released this frame; the last one while
  // none is): the engine frame it went down in (Time::frameCount then; 0 before any press), and
  // whether a layer above the world claimed it: the UI routed it to one of its controls, or a
  // banner or a full-screen ad took it. The world still reads every press the UI takes; world
  // input that should leave such presses alone asks here.
  static int pointerPressFrame();
  static bool pointerPressClaimed();

  // Virtual buttons by name; "Fire1" is the only one. Another name is logged (once per name) as
  // an error and reads false.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  static int touchCount();
  // The touch at `index` (0 .. touchCount() - 1, in the order they began). Another index is
  // logged as an error and gives a default Touch.
  static Touch GetTouch(int index);

  // A key, a mouse button or a finger is held / went down this frame.
  static bool anyKey();
  static bool anyKeyDown();
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // The device back key (Escape) went down this frame.
  static bool backKeyDown();

  // The current engine's state, or null when no engine runs.
  static const InputState* state();
};

}  // namespace tw
