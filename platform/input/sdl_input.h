// SdlInput: the backend that turns SDL's events into input events.
//
// The window loop hands it every event it polls (processEvent); at the start of each frame it
// delivers what arrived since the previous frame. Mapping:
// - Mouse buttons (left 0, right 1, middle 2) and motion drive the pointer; window coordinates
//   are taken as screen pixels and turned to the bottom-left origin with the Screen height
//   (y' = height - y).
// - Fingers become touches; SDL's normalised finger coordinates become pixels with the Screen
//   size. The mouse events SDL makes up from fingers, and the finger events it makes up from the
//   mouse, are ignored: each real contact is counted once.
// - Keys map to KeyCodes (key repeats are ignored); Escape and Android's back button (AC_BACK)
//   both arrive as KeyCode::Escape, the back key. Keys without a code still count for anyKey.
// - Pinch emulation, for desktops without a touch screen:
//   * the mouse wheel: the first step makes two touches appear kDefaultPinchSpread pixels apart,
//     side by side around the mouse pointer; each step (away from the user) moves them
//     kWheelSpreadPerStep pixels apart, toward the user together; they are lifted
//     kWheelIdleFrames frames after the last step.
//   * ctrl + left drag: pressing the left button with ctrl held makes the two touches appear
//     around the press point instead of pressing the pointer; dragging right by d pixels moves
//     them 2d pixels apart (left: together), and releasing the button lifts them.
//   The pointer still follows the mouse during either; it is not pressed.
#pragma once

#include "platform/input/input_backend.h"
#include "platform/input/input_event.h"
#include "platform/scene/math.h"

#include <vector>

union SDL_Event;

namespace tw {

class SdlInput : public InputBackend {
 public:
  static constexpr float kWheelSpreadPerStep = 20.0f;
  static constexpr int kWheelIdleFrames = 15;

  // Takes one SDL event; returns false for events that are not input (or are ignored, as
  // above). SDL need not be initialised: only the event's own fields are read.
  bool processEvent(const SDL_Event& event);
  void deliver(int frame, InputState& state) override;

 private:
  enum class Pinch { None, Wheel, Drag };

  std::vector<InputEvent> queue_;
  bool leftCtrl_ = false;
  bool rightCtrl_ = false;
  Vec2 mouse_;  // last known mouse position, pixels, origin bottom-left
  Pinch pinch_ = Pinch::None;
  float dragX_ = 0.0f;  // mouse x when the drag pinch last moved
  bool wheelTurned_ = false;
  int lastWheelFrame_ = 0;
};

}  // namespace tw
