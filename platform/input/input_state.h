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
// - A press that a capture took (held when the capture began, or gone down while it held the
//   input) belongs to the capture until it is released: however the capture ends, neither that
//   press's down nor its up, nor its being held, reaches the game. A press that went down in the
//   very frame a capture began was never seen by the game, so it gets no release either; one the
//   game saw down gets its release in the frame the capture begins.
// - Each press of the primary pointer records the engine frame it went down in and whether a
//   layer above the world claimed it (a capture that took it, or the UI routing it to one of its
//   controls). The record stays until the next press, so it still answers in the release frame.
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
  // `frame` is the engine's frame number; presses record it.
  void beginFrame(double realClock, int frame = 0);

  // Mouse buttons (0 left or primary finger, 1 right, 2 middle); other numbers read false.
  bool mouseButton(int button) const;
  bool mouseButtonDown(int button) const;
  bool mouseButtonUp(int button) const;
  // Pixels, origin bottom-left.
  Vec2 pointerPosition() const { return pointer_; }

  // In the order the touches began. Touches a capture took are left out until they end.
  const std::vector<Touch>& touches() const;

  bool key(KeyCode code) const;
  bool keyDown(KeyCode code) const;
  bool keyUp(KeyCode code) const;
  // A key, a mouse button or a finger is held / went down this frame.
  bool anyKey() const;
  bool anyKeyDown() const;

  // Capture: while something above the game (a full-screen ad) holds the input, every query
  // reads as if nothing were pressed; on the frame a capture begins, buttons and keys the game
  // saw held (or released in that frame) read as released and touches as canceled, so nothing
  // stays drawn or aimed. Every control held while a capture holds the input is the capture's
  // until it is released, also after the capture ends (see the promises above). The input
  // system calls these around its captures each frame; what a capture reads is the true state.
  // releaseCapture() shows the true state (also the presses captures took) until
  // applyCapture() masks it again.
  void releaseCapture() {
    captured_ = false;
    trueView_ = true;
  }
  void applyCapture(bool captured, bool wasCaptured);
  bool captured() const { return captured_; }

  // The current press of the primary pointer (held, or released this frame; the last one when
  // none is): the frame it went down in (0 before the first press), and whether something above
  // the world claimed it. A layer above the world (the UI) claims a press in the input phase of
  // its down frame; a capture's press is claimed when the capture takes it.
  int pointerPressFrame() const { return pressFrame_; }
  bool pointerPressClaimed() const { return pressClaimed_; }
  void claimPointerPress() { pressClaimed_ = true; }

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
    bool taken = false;  // by a capture, until it ends
    double lastChange = 0.0;
  };
  struct HeldKey {
    std::int64_t rawKey = 0;
    KeyCode code = KeyCode::None;
    bool taken = false;  // by a capture, until it goes up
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
  // Outside a capture's own reading, a control a capture took reads as not there.
  bool hiddenButton(int button) const { return !trueView_ && takenButton_[button]; }
  // Everything held now belongs to the capture until released.
  void takeHeldControls();
  void buildVisibleTouches();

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
  std::vector<KeyCode> takenKeysUp_;  // released this frame, taken by a capture
  bool rawKeyWentDown_ = false;

  Pinch pinch_;

  bool captured_ = false;
  bool trueView_ = false;
  bool captureBegan_ = false;
  // Buttons (0: the primary pointer) a capture took, until they go up.
  bool takenButton_[kMouseButtons] = {false, false, false};
  std::vector<Touch> visibleTouches_;  // touches_ less the taken ones
  int pressFrame_ = 0;
  bool pressClaimed_ = false;
  bool heldAtCapture_[kMouseButtons] = {false, false, false};
  std::vector<KeyCode> keysAtCapture_;
  std::vector<Touch> canceledTouches_;
};

}  // namespace tw
