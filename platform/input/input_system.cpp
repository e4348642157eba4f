/*
 * Runs the input phase of a frame: backends push events, the state builds its view from them, the
 * captures read that view, and their combined answer decides whether it is masked.
 */
#include "platform/input/input_system.h"

#include "platform/scene/engine.h"

#include <algorithm>

namespace tw {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(InputSystem::kOrder, [] { return std::make_unique<InputSystem>(); });
  return true;
}();

}  // namespace

InputSystem* InputSystem::current() {
  Engine* engine = Engine::currentOrNull();
  return engine ? engine->system<InputSystem>() : nullptr;
}

void InputSystem::beginFrame(Engine& engine) {
  for (const auto& backend : backends_) backend->deliver(engine.frame(), state_);
  // The state is built, and the captures read it, unmasked.
  const bool wasCaptured = state_.captured();
  // This clears the captured flag, so wasCaptured has to be read before it.
  state_.releaseCapture();
  state_.beginFrame(engine.realClock(), engine.frame());
  bool captured = false;
  // The call stands before the ||, so a capture is still asked when an earlier one returned true.
  for (InputCapture* c : captures_) captured = c->capture(state_) || captured;
  state_.applyCapture(captured, wasCaptured);
}

// A capture added twice keeps one entry and is asked once per frame.
void InputSystem::addCapture(InputCapture* capture) {
  if (std::find(captures_.begin(), captures_.end(), capture) == captures_.end()) {
    captures_.push_back(capture);
  }
}

void InputSystem::removeCapture(InputCapture* capture) { std::erase(captures_, capture); }

void InputSystem::detach(const InputBackend& backend) {
  std::erase_if(backends_,
                [&](const std::unique_ptr<InputBackend>& b) { return b.get() == &backend; });
}

}  // namespace tw
