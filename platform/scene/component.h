// Component and Behaviour: the pieces of behaviour attached to a GameObject.
//
// Lifecycle (the engine calls these; override what you need):
//   Awake        once, when the object is first active in the hierarchy (even if the component
//                is disabled), right after creation or activation.
//   OnEnable     each time the component becomes enabled and its object active in hierarchy.
//   Start        once, before the first FixedUpdate/Update of the component, if it is enabled
//                then; never before every object created with it has had Awake.
//   FixedUpdate  every fixed step (Time::fixedDeltaTime of game time), before physics.
//   Update       every frame; LateUpdate every frame after all Updates and due sequences.
//   OnDisable    when the component is disabled or its object leaves the active hierarchy, and
//                before OnDestroy.
//   OnDestroy    once, when the component is freed at the end of the frame, if it had Awake.
// Only the per-frame callbacks a type overrides are ever called (the engine keeps lists of them).
//
// Callbacks may create, activate, deactivate and Destroy objects; destruction is deferred to the
// end of the frame, so every object a callback can see stays valid until the callback returns.
#pragma once

#include "platform/scene/message_arg.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class GameObject;
class Transform;
class TypeInfo;
class Routine;
class Coroutine;
struct Collision2D;
class Collider2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const TypeInfo& type() const { return *type_; }
  // The object's name and tag (components have none of their own).
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // True for a Behaviour that is enabled on an object active in hierarchy, and for any other
  // component whose object is active in hierarchy.
  bool isActiveAndEnabled() const;

  // Lookups on the own object and its relatives, as on GameObject.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // Sends a message to the own object (see GameObject::SendMessage).
  int SendMessage(std::string_view operation, const MessageArg& arg = {}) const;

  // Lifecycle callbacks; see the top of this file.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contacts and sensor overlaps, delivered after the physics step.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  // The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool) {}
  // A renderer of the object is no longer seen by any camera.
  virtual void OnBecameInvisible() {}
  virtual void OnBecameVisible() {}

  // Components that receive OnEnable; Behaviour overrides with its own switch.
  virtual bool enabledSelf() const { return true; }

 protected:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  friend class SceneBuilder;

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable delivered, OnDisable not yet
  bool destroyed_ = false;       // OnDestroy delivered; about to be freed
  bool destroyRequested_ = false;
};

// A Component that can be switched on and off, and that owns delayed calls and sequences.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  // Switching calls OnEnable/OnDisable when the object is active in hierarchy.
  void setEnabled(bool on);
  bool enabledSelf() const override { return enabled_; }

  // Calls the registered operation `name` (no argument) after `delay` seconds of game time,
  // and then every `repeatRate` seconds if it is above 0. Cancelled when the component is
  // destroyed or its scene is left.
  void Invoke(std::string_view name, float delay);
  void InvokeRepeating(std::string_view name, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Starts a sequence owned by this component: it runs now until its first wait, then resumes
  // when the wait ends. It is destroyed, never resumed, when the component or its object is
  // destroyed or the object is deactivated.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

 private:
  bool enabled_ = true;
  friend class SceneBuilder;
};

namespace detail {
std::uint32_t callbacksFromOverrides(bool update, bool fixedUpdate, bool lateUpdate);

// Which per-frame callbacks T overrides (somewhere between Component and T).
template <typename T>
std::uint32_t callbackBitsOf() {
  return callbacksFromOverrides(
      !std::is_same_v<decltype(&T::Update), void (Component::*)()>,
      !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>,
      !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>);
}
}  // namespace detail

}  // namespace tw

// Component's lookup templates are defined there, once GameObject is complete.
#include "platform/scene/game_object.h"
