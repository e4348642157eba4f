/*
 * Forwards a component's requests to its GameObject or to the current Engine, which keep the
 * actual state of messages, delayed calls and sequences. The one piece of logic held here is the
 * enabled switch, which pairs OnEnable with OnDisable through enableNotified_. The calls that
 * forward without a check need an attached component, and the scheduling ones need a running
 * engine.
 */
#include "platform/scene/component.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

namespace tw {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
  // The pointer is tested first because it is null until the component is attached.
  return gameObject_ && gameObject_->activeInHierarchy() && enabledSelf() && !destroyed_;
}

int Component::SendMessage(std::string_view operation, const MessageArg& arg) const {
  return gameObject_->SendMessage(operation, arg);
}

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The new value is kept even when no callback can follow. Engine::activate reads it through
  // enabledSelf and delivers the OnEnable when the object becomes active.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_ || destroyed_) return;
  if (on && !enableNotified_) {
    // Set before the callback, so that an OnEnable which switches its own component off gets the
    // matching OnDisable in the nested call.
    enableNotified_ = true;
    OnEnable();
    Engine::current().componentEnabled(*this);
  } else if (!on && enableNotified_) {
    enableNotified_ = false;
    OnDisable();
  }
}

void Behaviour::Invoke(std::string_view name, float delay) {
  Engine::current().scheduleInvoke(*this, name, delay, 0.0f);
}
void Behaviour::InvokeRepeating(std::string_view name, float delay, float repeatRate) {
  Engine::current().scheduleInvoke(*this, name, delay, repeatRate);
}
void Behaviour::CancelInvoke() { Engine::current().cancelInvokes(*this); }
void Behaviour::CancelInvoke(std::string_view name) {
  // The engine takes an empty name to mean every call of the owner, so an empty name must be
  // stopped here or it would cancel them all.
  if (!name.empty()) Engine::current().cancelInvokes(*this, name);
}
bool Behaviour::IsInvoking(std::string_view name) const {
  return !name.empty() && Engine::current().isInvoking(*this, name);
}
bool Behaviour::IsInvoking() const { return Engine::current().isInvoking(*this); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
  return Engine::current().startCoroutine(*this, std::move(routine));
}
void Behaviour::StopCoroutine(const Coroutine& c) { Engine::current().stopCoroutine(c); }
void Behaviour::StopAllCoroutines() { Engine::current().stopCoroutines(*this); }

namespace detail {
const TypeInfo* componentTypeInfo() { return TypeRegistry::instance().find("Component"); }
const TypeInfo* behaviourTypeInfo() { return TypeRegistry::instance().find("Behaviour"); }
}  // namespace detail

TW_COMPONENT(Component);
TW_COMPONENT(Behaviour).property<bool>("enabled", &Behaviour::enabled, &Behaviour::setEnabled);

}  // namespace tw
