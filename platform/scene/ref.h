// Ref<T>: a weak reference to an engine object that reads as null once the object is freed.
//
// Hold a Ref (never a raw pointer) to anything that may be destroyed while you keep it across
// frames: scene fields, tween targets, delayed calls, sequences. Destruction is deferred to the
// end of the frame, so an object marked with Destroy() still reads as alive until then (as in
// the familiar component engines); ask `GameObject::destroyPending()` when that matters.
#pragma once

#include "platform/scene/object.h"

#include <type_traits>

namespace tw {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : ObjectHandle{}) {}
  Ref(T& object) : Ref(&object) {}

  // A Ref to a derived type converts to a Ref to its base.
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  T* get() const {
    Object* o = Object::resolve(handle_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }

  // Same object as `other` (two nulls compare equal, whatever they once named).
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  // A Ref of another type to the same object when it is a U, else null.
  template <typename U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(get())));
  }

  void reset() { handle_ = {}; }
  ObjectHandle handle() const { return handle_; }

 private:
  ObjectHandle handle_;
};

}  // namespace tw
