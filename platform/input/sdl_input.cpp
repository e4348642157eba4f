/*
 * Translates SDL events into input events and hands them over once per frame. processEvent
 * converts one event, updates the remembered pointer, ctrl and pinch state, and appends to queue_;
 * deliver empties that queue into the InputState. One pinch state serves both the wheel and the
 * ctrl drag. A drag pinch ends in processEvent when the left button is released, while a wheel
 * pinch ends in deliver after enough idle frames, or earlier when a ctrl press takes over.
 */
#include "platform/input/sdl_input.h"

#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/system/screen.h"

#include <SDL.h>

#include <optional>

namespace tw {
namespace {

// The three range cases add an offset to the first code of a run, so KeyCode must keep its
// letters, digits and F1 to F12 consecutive and in SDL's order. For example, SDLK_c lies 2 past
// SDLK_a and becomes KeyCode::A + 2.
std::optional<KeyCode> keyCodeOf(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  }
  if (sym >= SDLK_0 && sym <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  }
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return std::nullopt;
  }
}

std::optional<int> buttonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return std::nullopt;
  }
}

// SDL counts y downward from the top edge: with a height of 600, y = 0 becomes 600 and y = 599
// becomes 1.
Vec2 windowToScreen(Sint32 x, Sint32 y) {
  return {static_cast<float>(x), static_cast<float>(Screen::height() - y)};
}

// On an 800 by 600 screen, the finger position (0.25, 0.25) becomes (200, 450).
Vec2 fingerToScreen(float x, float y) {
  return {x * static_cast<float>(Screen::width()),
          (1.0f - y) * static_cast<float>(Screen::height())};
}

}  // namespace

bool SdlInput::processEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      mouse_ = windowToScreen(event.motion.x, event.motion.y);
      queue_.push_back(InputEvent::mouseMove(mouse_));
      // Half of the spread change falls on each side, hence the factor 2: a move 5 pixels right
      // sends pinchMove(10). Advancing dragX_ makes the next motion count only its own distance.
      if (pinch_ == Pinch::Drag) {
        queue_.push_back(InputEvent::pinchMove(2.0f * (mouse_.x - dragX_)));
        dragX_ = mouse_.x;
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      std::optional<int> button = buttonOf(event.button.button);
      if (!button) return false;
      mouse_ = windowToScreen(event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Ctrl matters only at the press; letting go of it during the drag does not end the pinch.
      if (*button == 0 && down && (leftCtrl_ || rightCtrl_)) {
        // A wheel pinch still open is closed first, so that its end comes before the new begin in
        // the queue.
        if (pinch_ == Pinch::Wheel) queue_.push_back(InputEvent::pinchEnd());
        queue_.push_back(InputEvent::mouseMove(mouse_));
        queue_.push_back(InputEvent::pinchBegin(mouse_, InputState::kDefaultPinchSpread));
        pinch_ = Pinch::Drag;
        dragX_ = mouse_.x;
        return true;
      }
      // The press that began this drag sent no mouseDown, so its release must send pinchEnd and no
      // mouseUp.
      if (*button == 0 && !down && pinch_ == Pinch::Drag) {
        queue_.push_back(InputEvent::mouseMove(mouse_));
        queue_.push_back(InputEvent::pinchEnd());
        pinch_ = Pinch::None;
        return true;
      }
      queue_.push_back(down ? InputEvent::mouseDown(*button, mouse_)
                            : InputEvent::mouseUp(*button, mouse_));
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      float steps =
          event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
      // A flipped wheel reports the opposite sign, so it is negated to keep positive steps meaning
      // away from the user.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      // A purely horizontal scroll ends up here and must not open a pinch.
      if (steps == 0.0f) return false;
      mouse_ = windowToScreen(event.wheel.mouseX, event.wheel.mouseY);
      // During a ctrl drag no second pinch is begun; the steps change the spread of the one
      // already open.
      if (pinch_ == Pinch::None) {
        queue_.push_back(InputEvent::pinchBegin(mouse_, InputState::kDefaultPinchSpread));
        pinch_ = Pinch::Wheel;
      }
      queue_.push_back(InputEvent::pinchMove(steps * kWheelSpreadPerStep));
      // The frame number is not known here, so the flag asks deliver to record it.
      wheelTurned_ = true;
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      const std::int64_t id = event.tfinger.fingerId;
      const Vec2 at = fingerToScreen(event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERDOWN) queue_.push_back(InputEvent::fingerDown(id, at));
      if (event.type == SDL_FINGERMOTION) queue_.push_back(InputEvent::fingerMove(id, at));
      if (event.type == SDL_FINGERUP) queue_.push_back(InputEvent::fingerUp(id, at));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) return false;
      const SDL_Keycode sym = event.key.keysym.sym;
      const bool down = event.type == SDL_KEYDOWN;
      if (sym == SDLK_LCTRL) leftCtrl_ = down;
      if (sym == SDLK_RCTRL) rightCtrl_ = down;
      // The None code is a placeholder that is replaced below when the key has a mapping; rawKey
      // still tells unmapped keys apart.
      InputEvent e = down ? InputEvent::keyDown(KeyCode::None) : InputEvent::keyUp(KeyCode::None);
      e.key = keyCodeOf(sym).value_or(KeyCode::None);
      e.rawKey = sym;
      queue_.push_back(e);
      return true;
    }
    default:
      return false;
  }
}

// Pushes the queued events in arrival order, then checks the wheel timeout, so a pinchEnd sent
// here follows them all. If the last step is delivered in frame 100, the pinch stays open through
// frame 114 and ends in frame 115.
void SdlInput::deliver(int frame, InputState& state) {
  for (const InputEvent& e : queue_) state.push(e);
  queue_.clear();
  if (wheelTurned_) {
    wheelTurned_ = false;
    lastWheelFrame_ = frame;
  } else if (pinch_ == Pinch::Wheel && frame - lastWheelFrame_ >= kWheelIdleFrames) {
    state.push(InputEvent::pinchEnd());
    pinch_ = Pinch::None;
  }
}

}  // namespace tw
