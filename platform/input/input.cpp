/*
 * Answers the game's input questions from the current engine's InputState. Each query fetches the
 * state anew through state() and falls back to false, zero or a default value when there is none,
 * so callers need no check for a running engine. Queries by button name are first mapped to a
 * mouse button and then take the same path as the numbered ones.
 */
#include "platform/input/input.h"

#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/system/log.h"

#include <set>
#include <string>

namespace tw {
namespace {

// Resolves a virtual button to its mouse button; false (logged once per name) when unknown.
bool virtualButton(std::string_view name, int& button) {
  if (name == "Fire1") {
    button = 0;
    return true;
  }
  // Kept for the whole run, so that a wrong name polled every frame is logged once. std::less<>
  // lets find() take the string_view without building a string.
  static std::set<std::string, std::less<>> reported;
  if (reported.find(name) == reported.end()) {
    reported.emplace(name);
    log::error("Input: there is no virtual button '{}' (known: Fire1)", name);
  }
  return false;
}

}  // namespace

const InputState* Input::state() {
  InputSystem* system = InputSystem::current();
  return system ? &system->state() : nullptr;
}

bool Input::GetMouseButton(int button) {
  const InputState* s = state();
  return s && s->mouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
  const InputState* s = state();
  return s && s->mouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  const InputState* s = state();
  return s && s->mouseButtonUp(button);
}

int Input::pointerPressFrame() {
  const InputState* s = state();
  // Without an engine this gives the same 0 as before the first press, so a caller can't tell the
  // two apart.
  return s ? s->pointerPressFrame() : 0;
}

bool Input::pointerPressClaimed() {
  const InputState* s = state();
  return s && s->pointerPressClaimed();
}

Vec3 Input::mousePosition() {
  const InputState* s = state();
  return s ? Vec3(s->pointerPosition(), 0.0f) : Vec3{};
}

bool Input::GetButton(std::string_view name) {
  int b = 0;
  // An unknown name stops at the &&, so the initial 0 in b is never taken for a real button.
  return virtualButton(name, b) && GetMouseButton(b);
}

bool Input::GetButtonDown(std::string_view name) {
  int b = 0;
  return virtualButton(name, b) && GetMouseButtonDown(b);
}

bool Input::GetButtonUp(std::string_view name) {
  int b = 0;
  return virtualButton(name, b) && GetMouseButtonUp(b);
}

int Input::touchCount() {
  const InputState* s = state();
  // Counts the touches the state shows the game, which during a capture are not the fingers on the
  // screen.
  return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  const InputState* s = state();
  // No state counts as zero touches, so the range check rejects every index then and s is not null
  // at the last return.
  const int count = s ? static_cast<int>(s->touches().size()) : 0;
  if (index < 0 || index >= count) {
    log::error("Input::GetTouch({}): there are {} touches", index, count);
    return {};
  }
  return s->touches()[static_cast<std::size_t>(index)];
}

bool Input::anyKey() {
  const InputState* s = state();
  return s && s->anyKey();
}

bool Input::anyKeyDown() {
  const InputState* s = state();
  return s && s->anyKeyDown();
}

bool Input::GetKey(KeyCode key) {
  const InputState* s = state();
  return s && s->key(key);
}

bool Input::GetKeyDown(KeyCode key) {
  const InputState* s = state();
  return s && s->keyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
  const InputState* s = state();
  return s && s->keyUp(key);
}

bool Input::backKeyDown() {
  return GetKeyDown(KeyCode::Escape);
}

}  // namespace tw
