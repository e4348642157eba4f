/*
 * Reads the back key once per frame and hands the press to one target. Targets enter and leave the
 * system's stack as they are enabled and disabled. Whichever target updates first takes the press,
 * but the one on top of the stack acts on it, and these need not be the same.
 */
#include "presentation/back_target.h"

#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/ui/button.h"

#include <algorithm>
#include <memory>

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  tw::EngineSystems::add(BackKeySystem::kOrder, [] { return std::make_unique<BackKeySystem>(); });
  return true;
}();

}  // namespace

// --- BackTarget -------------------------------------------------------------------------------

void BackTarget::GoBack() {
  // One binding or one listener is enough to replace the button press.
  if (!onBack.bindings.empty() || onBack.listenerCount() > 0) {
    onBack.Invoke();
    return;
  }
  if (tw::ui::Button* button = gameObject().GetComponent<tw::ui::Button>()) {
    button->Press();
    return;
  }
  tw::log::warn("BackTarget on '{}': no onBack bindings and no Button to press",
                   gameObject().name());
}

BackTarget* BackTarget::top() {
  BackKeySystem* system = BackKeySystem::current();
  return system ? system->top() : nullptr;
}

void BackTarget::OnEnable() {
  if (BackKeySystem* system = BackKeySystem::current()) system->push(*this);
}

void BackTarget::Update() {
  BackKeySystem* system = BackKeySystem::current();
  // Taking the press clears it before GoBack runs, so targets that update later in the frame,
  // including one GoBack has just shown, find nothing to take.
  if (!system || !system->takePress()) return;
  if (BackTarget* target = system->top()) target->GoBack();
}

void BackTarget::OnDisable() {
  if (BackKeySystem* system = BackKeySystem::current()) system->remove(*this);
}

TW_COMPONENT(BackTarget)
    .field("onBack", &BackTarget::onBack)
    .message("GoBack", &BackTarget::GoBack);

// --- BackKeySystem ----------------------------------------------------------------------------

BackKeySystem* BackKeySystem::current() {
  tw::Engine* e = tw::Engine::currentOrNull();
  return e ? e->system<BackKeySystem>() : nullptr;
}

void BackKeySystem::push(BackTarget& target) {
  // Removing first keeps a single entry per target and moves one enabled again to the newest
  // place.
  remove(target);
  stack_.emplace_back(&target);
}

void BackKeySystem::remove(const BackTarget& target) {
  std::erase_if(stack_, [&](const tw::Ref<BackTarget>& t) {
    const BackTarget* p = t.get();
    return !p || p == &target;
  });
}

BackTarget* BackKeySystem::top() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    BackTarget* t = it->get();
    if (t && t->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

void BackKeySystem::beginFrame(tw::Engine&) {
  // Overwritten every frame, so a press that no target took lapses instead of acting later.
  pressed_ = tw::Input::backKeyDown();
}

bool BackKeySystem::takePress() {
  const bool pressed = pressed_;
  pressed_ = false;
  return pressed;
}
