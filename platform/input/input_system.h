// InputSystem: the engine system that owns one engine's input state and its backends.
//
// In each frame's input phase (beginFrame) every attached backend delivers its events, in the
// order the backends were attached, and then the state builds the frame's view; nothing changes
// it again until the next frame. An engine starts with no backend, so its input stays idle
// (nothing held, no touches) until the window attaches an SdlInput or the runner a
// ScriptedInput; tests may also push events into state() directly.
#pragma once

#include "platform/input/input_backend.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine_system.h"

#include <memory>
#include <vector>

namespace tw {

// Something drawn above the game that may hold the input for a frame (a full-screen ad).
// capture() sees the frame's true state; returning true hides it from the game and the UI for
// that frame, and every control held then stays hidden until it is released, whatever the
// capture returns later (see InputState's capture).
class InputCapture {
 public:
  virtual ~InputCapture() = default;
  virtual bool capture(const InputState& frame) = 0;
};

class InputSystem : public EngineSystem {
 public:
  // Before every other system's input phase, so that anything reading input there sees this
  // frame's.
  static constexpr int kOrder = -100;

  // The input system of Engine::current(); null when no engine runs.
  static InputSystem* current();

  void beginFrame(Engine& engine) override;

  InputState& state() { return state_; }
  const InputState& state() const { return state_; }

  // Takes `backend`; it delivers from the next frame on. Returns it for the caller's use (the
  // window loop keeps the SdlInput to hand it SDL's events).
  template <typename T>
  T& attach(std::unique_ptr<T> backend) {
    T& ref = *backend;
    backends_.push_back(std::move(backend));
    return ref;
  }
  // Drops `backend` (it is destroyed); what it already delivered stays delivered.
  void detach(const InputBackend& backend);

  // Captures are asked in the order they were added, every frame, after the state is built;
  // each must stay alive until removed or until the engine goes.
  void addCapture(InputCapture* capture);
  void removeCapture(InputCapture* capture);

 private:
  std::vector<InputCapture*> captures_;
  std::vector<std::unique_ptr<InputBackend>> backends_;
  InputState state_;
};

}  // namespace tw
