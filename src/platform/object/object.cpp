/*
 * Gives each Object a process-unique id and a slot in a shared table, returning the slot for reuse
 * on destruction. Handles are checked against that table, so they can be tested after their object
 * is gone.
 */
#include "platform/object/object.h"

namespace rc {

namespace {
uint64_t nextInstanceId = 1;
}

std::vector<ObjectSlots::Entry>& ObjectSlots::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

std::vector<uint32_t>& ObjectSlots::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

uint32_t ObjectSlots::Acquire(Object* object, uint32_t& generation) {
  auto& entries = Entries();
  auto& free = FreeList();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries.size());
    entries.emplace_back();
  }
  entries[slot].object = object;
  generation = entries[slot].generation;
  return slot;
}

// The new generation makes old handles stale: one holding slot 5, generation 1 stops resolving
// once the slot is at 2, even when Acquire gives slot 5 to another object.
void ObjectSlots::Release(uint32_t slot) {
  auto& e = Entries()[slot];
  e.object = nullptr;
  // Generation 0 is reserved for "no object", so skip it on wrap-around.
  if (++e.generation == 0) e.generation = 1;
  FreeList().push_back(slot);
}

int ObjectSlots::LiveCount() {
  int n = 0;
  for (const auto& e : Entries()) n += e.object != nullptr;
  return n;
}

Object::Object() : instanceId_(nextInstanceId++) { slot_ = ObjectSlots::Acquire(this, generation_); }

Object::~Object() { ObjectSlots::Release(slot_); }

}  // namespace rc
