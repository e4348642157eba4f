/*
 * Gives each object a slot in one shared table and turns a slot and generation pair back into a
 * pointer. The constructor reuses the most recently freed slot before growing the table. The
 * destructor changes the slot's generation before listing it as free, so older handles stop
 * matching.
 */
#include "platform/scene/object.h"

#include <vector>

namespace tw {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
  std::vector<std::uint32_t> free;
  std::uint64_t nextSerial = 1;
  std::size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = table();
  std::uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[slot].object = this;
  handle_ = {slot, t.slots[slot].generation};
  serial_ = t.nextSerial++;
  ++t.live;
}

Object::~Object() {
  Table& t = table();
  Slot& s = t.slots[handle_.slot];
  s.object = nullptr;
  // Skip 0 on wrap-around so that no handle can ever look live again by accident.
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(handle_.slot);
  --t.live;
}

Object* Object::resolve(ObjectHandle h) {
  if (h.generation == 0) return nullptr;
  Table& t = table();
  if (h.slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.slot];
  // If slot 3 was freed at generation 1, it now holds 2, so handle (3, 1) gives null even after
  // reuse.
  return s.generation == h.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() { return table().live; }

}  // namespace tw
