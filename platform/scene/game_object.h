// GameObject: a named thing in a scene, with a Transform and a list of components.
//
// Objects are owned by their Scene and created through GameObject::Create, Instantiate or the
// scene loader; they are freed at the end of the frame in which Destroy() was called (or its
// delay ran out). Hold a Ref<GameObject> to keep one across frames.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/message_arg.h"
#include "platform/scene/object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace tw {

class Scene;
class Transform;
class TypeInfo;

class GameObject : public Object {
 public:
  ~GameObject() override;

  // A new, active, empty object (with a Transform) at the root of the active scene. Its
  // components get Awake/OnEnable as they are added.
  static GameObject& Create(std::string name = "GameObject");

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);
  bool isStatic() const { return static_; }
  void setStatic(bool s) { static_ = s; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating delivers Awake (first time) and OnEnable to the components of every object that
  // becomes active in hierarchy, parents before children; deactivating delivers OnDisable in the
  // same order and stops the sequences of those components.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }
  // "Root/Child/Self".
  std::string path() const;

  // True once Destroy() has been called on it or an ancestor; it is freed at the end of the frame.
  bool destroyPending() const { return destroyRequested_; }

  // Components, the Transform first.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <typename T>
  T& AddComponent();
  Component& AddComponent(const TypeInfo& type);

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  Component* GetComponent(const TypeInfo& type) const;
  Component* GetComponent(std::string_view typeName) const;
  // Self first, then children depth first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Self first, then each parent.
  template <typename T>
  T* GetComponentInParent() const;

  // Calls the operation `name` on every component of this object that has it, in component
  // order; does nothing when none has. Inactive objects receive nothing. Returns the number of
  // components called.
  int SendMessage(std::string_view operation, const MessageArg& arg = {});
  // The same on this object and then every active descendant.
  int BroadcastMessage(std::string_view operation, const MessageArg& arg = {});

  // An active object by name, or by path "Parent/Child" (a leading "/" anchors at a root),
  // searching the loaded scenes. nullptr when none.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend class SceneBuilder;

  GameObject(Scene& scene, std::string name);

  Component& attach(std::unique_ptr<Component> c, const TypeInfo& type);
  void replaceTransform(std::unique_ptr<Transform> t, const TypeInfo& type);
  void refreshActiveInHierarchy(bool notify);
  void visitComponents(const std::function<bool(Component*)>& f, bool includeInactive,
                       bool children) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool static_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the engine activates it
  bool destroyRequested_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
const TypeInfo& typeFor(std::type_index type, const char* cppName, std::uint32_t callbacks);
std::unique_ptr<Component> createFor(const TypeInfo& type);
}  // namespace detail

template <typename T>
T& GameObject::AddComponent() {
  const TypeInfo& info = detail::typeFor(typeid(T), typeid(T).name(), detail::callbackBitsOf<T>());
  if constexpr (std::is_base_of_v<Transform, T>) {
    auto t = std::make_unique<T>();
    T& ref = *t;
    replaceTransform(std::move(t), info);
    return ref;
  } else {
    std::unique_ptr<Component> c = detail::createFor(info);
    if (!c) c = std::make_unique<T>();
    return static_cast<T&>(attach(std::move(c), info));
  }
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  visitComponents(
      [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
      },
      includeInactive, true);
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  visitComponents(
      [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return true;
      },
      includeInactive, true);
  return out;
}

}  // namespace tw

namespace tw {
template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
}  // namespace tw

// GetComponentInParent is defined there, once Transform is complete.
#include "platform/scene/transform.h"
