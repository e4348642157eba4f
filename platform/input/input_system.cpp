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
  state_.beginFrame(engine.realClock());
}

void InputSystem::detach(const InputBackend& backend) {
  std::erase_if(backends_,
                [&](const std::unique_ptr<InputBackend>& b) { return b.get() == &backend; });
}

}  // namespace tw
