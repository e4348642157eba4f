// Object: the base of everything the engine can destroy (game objects and components).
//
// Every live Object owns a slot in one process-wide handle table. A slot carries a generation
// that changes when its object is freed, so a handle (slot, generation) taken earlier can tell
// that its object is gone even after the slot has been reused. `Ref<T>` is built on this.
//
// Not thread-safe: objects are created, looked up and freed on the main thread only.
#pragma once

#include <cstdint>

namespace tw {

// A weak, copyable name of an Object. Generation 0 never names a live object.
struct ObjectHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const { return handle_; }

  // A number unique among all objects created by this process, in creation order.
  std::uint64_t instanceId() const { return serial_; }

  // The object that `h` names, or nullptr when that object has been freed.
  static Object* resolve(ObjectHandle h);

  // Live objects in the table; for tests and leak checks.
  static std::size_t liveCount();

 private:
  ObjectHandle handle_;
  std::uint64_t serial_ = 0;
};

}  // namespace tw
