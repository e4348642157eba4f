/*
 * Turns queued raw events into a view of pointer, keys and touches that holds for one frame.
 * beginFrame() drops what ended last frame, applies events until one belongs to a control that
 * already changed, then finds presses and releases by comparing with the state before.
 * applyCapture() works on that finished view, so it belongs after beginFrame(): it ends for the
 * game what the game was holding and marks held controls as taken, which hides them from the game
 * until they are released. The queries read these results and change nothing.
 */
#include "platform/input/input_state.h"

#include <algorithm>

namespace tw {

// Nothing is visible to the queries until the next beginFrame() applies the event.
void InputState::push(const InputEvent& event) {
  queue_.push_back(event);
}

void InputState::beginFrame(double realClock, int frame) {
  // Touches reported as ended or canceled last frame have had their one frame in the list.
  std::erase_if(fingers_, [](const Finger& f) { return f.ended || f.canceled; });
  // Saved before the events are applied, so that deltaPosition covers exactly this frame's
  // movement.
  for (Finger& f : fingers_) {
    f.previous = f.position;
    f.began = false;
  }
  // The state at the end of the last frame, against which presses and releases are found after the
  // events are applied.
  bool mouseBefore[kMouseButtons];
  std::copy(std::begin(mouseHeld_), std::end(mouseHeld_), mouseBefore);
  const bool pointerBefore = mouseHeld_[0] || primaryHeld();
  // A taken button that was up at the end of the last frame has had its hidden release.
  if (!pointerBefore) takenButton_[0] = false;
  for (int b = 1; b < kMouseButtons; ++b) {
    if (!mouseBefore[b]) takenButton_[b] = false;
  }
  keysDown_.clear();
  keysUp_.clear();
  takenKeysUp_.clear();
  rawKeyWentDown_ = false;
  fingerBegan_ = false;
  changed_.clear();

  while (!queue_.empty() && apply(queue_.front())) queue_.pop_front();

  for (int b = 0; b < kMouseButtons; ++b) {
    buttonDown_[b] = !mouseBefore[b] && mouseHeld_[b];
    buttonUp_[b] = mouseBefore[b] && !mouseHeld_[b];
  }
  // The mouse and the primary finger count as one pointer. If a finger lands while the left button
  // is held there is no second press, and letting go of just one of them gives no release.
  const bool pointerHeld = mouseHeld_[0] || primaryHeld();
  pointerDown_ = !pointerBefore && pointerHeld;
  pointerUp_ = pointerBefore && !pointerHeld;
  if (pointerDown_) {
    pressFrame_ = frame;
    pressClaimed_ = false;
  }

  // One touch per finger, in the same order: buildVisibleTouches() matches the two lists by index.
  touches_.clear();
  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.fingerId;
    t.position = f.position;
    if (f.began) {
      t.phase = TouchPhase::Began;
      f.lastChange = realClock;
    } else {
      t.deltaPosition = f.position - f.previous;
      // Time since the finger last moved or landed, not since the last frame. A finger that landed
      // at 2.0 and first moves at 2.5 reports 0.5.
      t.deltaTime = static_cast<float>(realClock - f.lastChange);
      const bool moved = t.deltaPosition != Vec2{};
      // A finger that moved and was lifted in the same frame reads as ended, with its last
      // movement still in deltaPosition.
      if (f.canceled) {
        t.phase = TouchPhase::Canceled;
      } else if (f.ended) {
        t.phase = TouchPhase::Ended;
      } else {
        t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
      }
      if (moved) f.lastChange = realClock;
    }
    touches_.push_back(t);
  }
  buildVisibleTouches();
}

// Leaves out the fingers a capture has taken. takeHeldControls() runs it again because it marks
// fingers after beginFrame() has built the list.
void InputState::buildVisibleTouches() {
  visibleTouches_.clear();
  for (std::size_t i = 0; i < fingers_.size() && i < touches_.size(); ++i) {
    if (!fingers_[i].taken) visibleTouches_.push_back(touches_[i]);
  }
}

const std::vector<Touch>& InputState::touches() const {
  // Filled by applyCapture() when a capture begins and emptied by its next call, so the game sees
  // its touches canceled and then none.
  if (captured_) return canceledTouches_;
  return trueView_ ? touches_ : visibleTouches_;
}

// The unit that may change once per frame. All mouse buttons and the mouse position share one
// control, while each finger and each key has its own.
InputState::ControlId InputState::controlOf(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::MouseDown:
    case K::MouseUp:
    case K::MouseMove:
      return {Control::Mouse, 0};
    case K::FingerDown:
    case K::FingerMove:
    case K::FingerUp:
    case K::FingerCancel:
      return {Control::Finger, e.finger};
    case K::KeyDown:
    case K::KeyUp:
      return {Control::Key, e.rawKey};
    case K::PinchBegin:
    case K::PinchMove:
    case K::PinchEnd:
      return {Control::Pinch, 0};
  }
  return {};
}

bool InputState::changedThisFrame(ControlId c) const {
  return std::find(changed_.begin(), changed_.end(), c) != changed_.end();
}

// Returns false when the event's control already went down or up this frame. beginFrame() then
// keeps that event and all those behind it, in order, for the next frame. A press and release
// pushed together are thus seen as down in one frame and up in the next, and a mouse move after a
// press waits too, so the pointer stays where the press happened.
bool InputState::apply(const InputEvent& e) {
  const ControlId control = controlOf(e);
  if (changedThisFrame(control)) return false;
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::MouseDown:
    case K::MouseUp: {
      if (e.position) pointer_ = *e.position;
      // An unknown button still moves the pointer but is otherwise ignored, which keeps the array
      // index in range.
      if (e.button < 0 || e.button >= kMouseButtons) break;
      const bool down = e.kind == K::MouseDown;
      // A repeated report changes nothing, so it does not use up the mouse's one change of the
      // frame.
      if (mouseHeld_[e.button] != down) {
        mouseHeld_[e.button] = down;
        changed_.push_back(control);
      }
      break;
    }
    case K::MouseMove:
      if (e.position) pointer_ = *e.position;
      break;
    case K::FingerDown: {
      if (!e.position) break;
      if (Finger* f = findFinger(e.finger, false)) {
        // Already down (a repeated report): only its position is news.
        f->position = *e.position;
        if (primaryFinger_ == f->source) pointer_ = f->position;
        break;
      }
      // When the primary finger lifts, fingers already down are not promoted; the next one to land
      // becomes the primary.
      const bool primary = !primaryHeld();
      addFinger(e.finger, false, *e.position);
      if (primary) {
        primaryFinger_ = e.finger;
        pointer_ = *e.position;
      }
      changed_.push_back(control);
      break;
    }
    case K::FingerMove:
    case K::FingerUp:
    case K::FingerCancel: {
      Finger* f = findFinger(e.finger, false);
      if (!f) break;
      if (e.position && e.kind != K::FingerCancel) f->position = *e.position;
      const bool primary = primaryFinger_ == f->source;
      if (primary) pointer_ = f->position;
      if (e.kind == K::FingerUp) f->ended = true;
      if (e.kind == K::FingerCancel) f->canceled = true;
      // The finger stays in the list for this frame so that its last touch is reported, but it
      // stops holding the pointer at once.
      if (e.kind != K::FingerMove) {
        if (primary) primaryFinger_.reset();
        changed_.push_back(control);
      }
      break;
    }
    case K::KeyDown: {
      auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                               [&](const HeldKey& k) { return k.rawKey == e.rawKey; });
      if (held != heldKeys_.end()) break;  // auto-repeat of a held key
      // Keys without a code are held too, so that anyKey() sees them.
      heldKeys_.push_back({e.rawKey, e.key});
      if (e.key != KeyCode::None) keysDown_.push_back(e.key);
      rawKeyWentDown_ = true;
      changed_.push_back(control);
      break;
    }
    case K::KeyUp: {
      auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                               [&](const HeldKey& k) { return k.rawKey == e.rawKey; });
      if (held == heldKeys_.end()) break;
      // Uses the code stored at the press, so the release matches it whatever code the release
      // event carries. A taken key goes to a separate list, which keyUp() reads only in the true
      // view.
      if (held->code != KeyCode::None) {
        (held->taken ? takenKeysUp_ : keysUp_).push_back(held->code);
      }
      heldKeys_.erase(held);
      changed_.push_back(control);
      break;
    }
    case K::PinchBegin:
      if (pinch_.active) break;
      pinch_.active = true;
      pinch_.centre = e.position.value_or(pointer_);
      // A spread of zero or less means the default; the minimum applies in either case.
      pinch_.spread = std::max(kMinPinchSpread, e.spread > 0.0f ? e.spread : kDefaultPinchSpread);
      // Both start at the origin and are placed just below. The wrong previous position does no
      // harm, since a touch that began reports no movement.
      addFinger(0, true, {});
      addFinger(1, true, {});
      placePinchFingers();
      changed_.push_back(control);
      break;
    case K::PinchMove:
      if (!pinch_.active) break;
      pinch_.spread = std::max(kMinPinchSpread, pinch_.spread + e.spread);
      placePinchFingers();
      break;
    case K::PinchEnd:
      if (!pinch_.active) break;
      pinch_.active = false;
      for (Finger& f : fingers_) {
        if (f.emulated) f.ended = true;
      }
      changed_.push_back(control);
      break;
  }
  return true;
}

// Real and emulated fingers are numbered separately, so a backend's finger 0 is not mistaken for
// the first pinch finger.
InputState::Finger* InputState::findFinger(std::int64_t source, bool emulated) {
  for (Finger& f : fingers_) {
    if (f.source == source && f.emulated == emulated && !f.ended && !f.canceled) return &f;
  }
  return nullptr;
}

// Gives the finger the lowest free id: with 0 and 2 in use it gets 1. A finger that ended this
// frame is still listed and keeps its id until the next one.
void InputState::addFinger(std::int64_t source, bool emulated, Vec2 at) {
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& f) { return f.fingerId == id; })) {
    ++id;
  }
  Finger f;
  f.source = source;
  f.emulated = emulated;
  f.fingerId = id;
  f.position = f.previous = at;
  f.began = true;
  fingers_.push_back(f);
  if (!emulated) fingerBegan_ = true;
}

// Sets the two fingers level with each other around the centre: a spread of 100 around (300, 200)
// puts them at (250, 200) and (350, 200).
void InputState::placePinchFingers() {
  const Vec2 half{pinch_.spread * 0.5f, 0.0f};
  for (Finger& f : fingers_) {
    if (!f.emulated || f.ended) continue;
    f.position = f.source == 0 ? pinch_.centre - half : pinch_.centre + half;
  }
}

bool InputState::primaryHeld() const {
  return primaryFinger_.has_value();
}

bool InputState::realFingerDown() const {
  return std::any_of(fingers_.begin(), fingers_.end(), [this](const Finger& f) {
    return !f.emulated && !f.ended && !f.canceled && (trueView_ || !f.taken);
  });
}

bool InputState::mouseButton(int button) const {
  if (captured_ || button < 0 || button >= kMouseButtons || hiddenButton(button)) return false;
  if (button == 0) return mouseHeld_[0] || primaryHeld();
  return mouseHeld_[button];
}

bool InputState::mouseButtonDown(int button) const {
  if (captured_ || button < 0 || button >= kMouseButtons || hiddenButton(button)) return false;
  if (button == 0) return pointerDown_;
  return buttonDown_[button];
}

bool InputState::mouseButtonUp(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  // In the frame a capture begins, the buttons the game saw held read as released, so a drag or a
  // hold gets its end.
  if (captured_) return captureBegan_ && heldAtCapture_[button];
  if (hiddenButton(button)) return false;
  if (button == 0) return pointerUp_;
  return buttonUp_[button];
}

bool InputState::key(KeyCode code) const {
  if (captured_) return false;
  if (code == KeyCode::None) return false;
  return std::any_of(heldKeys_.begin(), heldKeys_.end(),
                     [&](const HeldKey& k) { return k.code == code && (trueView_ || !k.taken); });
}

bool InputState::keyDown(KeyCode code) const {
  if (captured_) return false;
  return code != KeyCode::None &&
         std::find(keysDown_.begin(), keysDown_.end(), code) != keysDown_.end();
}

bool InputState::keyUp(KeyCode code) const {
  if (captured_) {
    return captureBegan_ &&
           std::find(keysAtCapture_.begin(), keysAtCapture_.end(), code) != keysAtCapture_.end();
  }
  if (code == KeyCode::None) return false;
  if (std::find(keysUp_.begin(), keysUp_.end(), code) != keysUp_.end()) return true;
  return trueView_ &&
         std::find(takenKeysUp_.begin(), takenKeysUp_.end(), code) != takenKeysUp_.end();
}

bool InputState::anyKey() const {
  if (captured_) return false;
  const bool keyHeld = std::any_of(heldKeys_.begin(), heldKeys_.end(),
                                   [this](const HeldKey& k) { return trueView_ || !k.taken; });
  bool buttonHeld = false;
  for (int b = 0; b < kMouseButtons; ++b)
    buttonHeld = buttonHeld || (mouseHeld_[b] && !hiddenButton(b));
  return keyHeld || buttonHeld || realFingerDown();
}

bool InputState::anyKeyDown() const {
  if (captured_) return false;
  // Needs rawKeyWentDown_ because keysDown_ leaves out keys without a code.
  return rawKeyWentDown_ || pointerDown_ || buttonDown_[0] || buttonDown_[1] || buttonDown_[2] ||
         fingerBegan_;
}

// Expects this frame's beginFrame() to have run, and leaves the true view switched off.
void InputState::applyCapture(bool captured, bool wasCaptured) {
  // The snapshot below reads the game's view: what the game saw held or going up ends now;
  // a press that went down in this frame is the capture's from its start and ends nothing.
  captured_ = false;
  trueView_ = false;
  captureBegan_ = captured && !wasCaptured;
  if (captureBegan_) {
    for (int b = 0; b < kMouseButtons; ++b) {
      // Held since an earlier frame, or released in this one. A button down since frame 10 gets
      // its release if the capture begins in frame 12; one that went down in frame 12 gets none.
      heldAtCapture_[b] = (mouseButton(b) && !mouseButtonDown(b)) || mouseButtonUp(b);
    }
    keysAtCapture_.clear();
    for (const HeldKey& k : heldKeys_) {
      if (k.taken || k.code == KeyCode::None) continue;
      if (std::find(keysDown_.begin(), keysDown_.end(), k.code) != keysDown_.end()) continue;
      keysAtCapture_.push_back(k.code);
    }
    // Keys released in this very frame are added, because keyUp() stops reading keysUp_ once
    // captured.
    keysAtCapture_.insert(keysAtCapture_.end(), keysUp_.begin(), keysUp_.end());
    canceledTouches_.clear();
    for (const Touch& t : visibleTouches_) {
      // The game has not seen this touch yet, so there is nothing to cancel.
      if (t.phase == TouchPhase::Began) continue;
      canceledTouches_.push_back(t);
      canceledTouches_.back().phase = TouchPhase::Canceled;
    }
  } else {
    canceledTouches_.clear();
    keysAtCapture_.clear();
  }
  // Must follow the snapshot, which reads the taken marks set here. It runs on every captured
  // call, so controls pressed during the capture are taken as well and stay hidden after it ends.
  // captured_ is set last because it changes what the queries above answer.
  if (captured) takeHeldControls();
  captured_ = captured;
}

void InputState::takeHeldControls() {
  if (mouseHeld_[0] || primaryHeld()) takenButton_[0] = true;
  // A press whose down the capture took is the capture's; one the game saw go down stays the
  // game's (it got its release as the capture began).
  if (pointerDown_) pressClaimed_ = true;
  // Adds to the earlier marks instead of replacing them; beginFrame() clears each one after the
  // button's release has passed.
  for (int b = 1; b < kMouseButtons; ++b) takenButton_[b] = takenButton_[b] || mouseHeld_[b];
  for (HeldKey& k : heldKeys_) k.taken = true;
  for (Finger& f : fingers_) {
    // A finger that is ending needs no mark, since the next beginFrame() removes it.
    if (!f.ended && !f.canceled) f.taken = true;
  }
  buildVisibleTouches();
}

}  // namespace tw
