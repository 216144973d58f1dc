#include "platform/core/object.h"

#include <cassert>
#include <vector>

namespace qm {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
  std::uint32_t nextFree = 0;
};

// Slot 0 is never used so that a zero id is always null.
struct ObjectTable {
  std::vector<Slot> slots = std::vector<Slot>(1);
  std::uint32_t freeHead = 0;
  std::size_t live = 0;
};

ObjectTable& table() {
  static ObjectTable instance;
  return instance;
}

}  // namespace

Object::Object() {
  ObjectTable& t = table();
  std::uint32_t index = t.freeHead;
  if (index != 0) {
    t.freeHead = t.slots[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& slot = t.slots[index];
  slot.object = this;
  id_ = ObjectId{index, slot.generation};
  ++t.live;
}

Object::~Object() {
  ObjectTable& t = table();
  Slot& slot = t.slots[id_.index];
  assert(slot.object == this);
  slot.object = nullptr;
  // Skip generation 0 on wrap-around so a default id can never match.
  if (++slot.generation == 0) slot.generation = 1;
  slot.nextFree = t.freeHead;
  t.freeHead = id_.index;
  --t.live;
}

namespace detail {

Object* resolveObject(ObjectId id) {
  const ObjectTable& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t liveObjectCount() { return table().live; }

}  // namespace detail
}  // namespace qm
