// InputState: what the input looks like during one frame, built from the events the backends
// queued since the previous frame.
//
// Promises:
// - The view changes only in beginFrame(); every reader during a frame sees the same values,
//   and reading never consumes anything (a UI layer and the world both see every press).
// - Each control (the mouse, each finger, each key, the pinch) changes its pressed state at
//   most once per frame, and a press frame shows the press position: when an event would make a
//   control change a second time, or move a control that was pressed or released this frame,
//   that event and every event queued after it wait for the next frame. A press and a release
//   that arrive together therefore give a down frame and, on the next frame, an up frame; no
//   press is lost and the events keep their order. The first queued event is always taken, so
//   the queue always drains.
// - Mouse button 0 is the primary pointer: the left mouse button or the primary finger (the
//   finger that went down while no primary finger was down; lifting it releases the pointer
//   even if other fingers stay). The pointer position follows the mouse and the primary finger,
//   whichever moved last, and stays where it was last seen.
// - Touches come only from fingers and from the pinch emulation: a mouse makes none. The two
//   emulated pinch fingers are touches like any other (they count in touchCount and take finger
//   numbers) but never press the pointer and never count for anyKey, so turning the wheel does
//   not fire a bow.
#pragma once

#include "platform/input/input_event.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/scene/math.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tw {

class InputState {
 public:
  // The emulated pinch fingers start this far apart unless the event says otherwise, and never
  // come closer than kMinPinchSpread.
  static constexpr float kDefaultPinchSpread = 200.0f;
  static constexpr float kMinPinchSpread = 10.0f;
  static constexpr int kMouseButtons = 3;

  // Queues an event for the next beginFrame().
  void push(const InputEvent& event);
  // Makes the queued events this frame's view. `realClock` is the engine's real-time clock at
  // this frame, in seconds; touches measure their deltaTime on it.
  void beginFrame(double realClock);

  // Mouse buttons (0 left or primary finger, 1 right, 2 middle); other numbers read false.
  bool mouseButton(int button) const;
  bool mouseButtonDown(int button) const;
  bool mouseButtonUp(int button) const;
  // Pixels, origin bottom-left.
  Vec2 pointerPosition() const { return pointer_; }

  // In the order the touches began.
  const std::vector<Touch>& touches() const { return captured_ ? canceledTouches_ : touches_; }

  bool key(KeyCode code) const;
  bool keyDown(KeyCode code) const;
  bool keyUp(KeyCode code) const;
  // A key, a mouse button or a finger is held / went down this frame.
  bool anyKey() const;
  bool anyKeyDown() const;

  // Capture: while something above the game (a full-screen ad) holds the input, every query
  // reads as if nothing were pressed; on the frame a capture begins, buttons and keys that were
  // held read as released and touches as canceled, so nothing stays drawn or aimed. The input
  // system calls these around its captures each frame; what a capture reads is the true state.
  void releaseCapture() { captured_ = false; }
  void applyCapture(bool captured, bool wasCaptured);
  bool captured() const { return captured_; }

  // Events waiting for a later frame.
  std::size_t pendingEvents() const { return queue_.size(); }
  bool pinchActive() const { return pinch_.active; }

 private:
  enum class Control { Mouse, Finger, Key, Pinch };
  struct ControlId {
    Control control = Control::Mouse;
    std::int64_t id = 0;
    bool operator==(const ControlId&) const = default;
  };
  struct Finger {
    std::int64_t source = 0;
    bool emulated = false;
    int fingerId = 0;
    Vec2 position;
    Vec2 previous;  // position at the end of the previous frame
    bool began = false;
    bool ended = false;
    bool canceled = false;
    double lastChange = 0.0;
  };
  struct HeldKey {
    std::int64_t rawKey = 0;
    KeyCode code = KeyCode::None;
  };
  struct Pinch {
    bool active = false;
    Vec2 centre;
    float spread = kDefaultPinchSpread;
  };

  // Applies `event` unless it must wait for the next frame (returns false then).
  bool apply(const InputEvent& event);
  static ControlId controlOf(const InputEvent& event);
  bool changedThisFrame(ControlId c) const;
  // The finger of that source that is down (not ended or canceled), or null.
  Finger* findFinger(std::int64_t source, bool emulated);
  void addFinger(std::int64_t source, bool emulated, Vec2 at);
  void placePinchFingers();
  bool primaryHeld() const;
  bool realFingerDown() const;

  std::deque<InputEvent> queue_;
  std::vector<ControlId> changed_;  // controls pressed or released in the frame being built

  bool mouseHeld_[kMouseButtons] = {false, false, false};
  // Button 0 as the game sees it (mouse or primary finger) went down / up this frame.
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  // The mouse's own buttons went down / up this frame.
  bool buttonDown_[kMouseButtons] = {false, false, false};
  bool buttonUp_[kMouseButtons] = {false, false, false};
  Vec2 pointer_;
  std::optional<std::int64_t> primaryFinger_;  // source of the primary finger while it is down

  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  bool fingerBegan_ = false;

  std::vector<HeldKey> heldKeys_;
  std::vector<KeyCode> keysDown_, keysUp_;
  bool rawKeyWentDown_ = false;

  Pinch pinch_;

  bool captured_ = false;
  bool captureBegan_ = false;
  bool heldAtCapture_[kMouseButtons] = {false, false, false};
  std::vector<KeyCode> keysAtCapture_;
  std::vector<Touch> canceledTouches_;
};

}  // namespace tw
