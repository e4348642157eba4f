// InputBackend: a source of raw input (SDL's event queue, a scripted timeline) attached to an
// engine's InputSystem.
#pragma once

namespace tw {

class InputState;

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Called once per frame, at the start of the input phase, with the engine's frame count (1 on
  // the first frame): pushes into `state` everything that happened since the previous call.
  // The state then builds the frame's view from it.
  virtual void deliver(int frame, InputState& state) = 0;
};

}  // namespace tw
