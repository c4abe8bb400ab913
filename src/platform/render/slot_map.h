#pragma once
// Storage behind the server's handles: a vector of slots with a free list and a
// generation per slot (the Box2D id idea), so stale handles read as missing.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/types.h"

namespace rc {

template <class T, class Id>
class SlotMap {
 public:
  Id insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.generation = nextGeneration(slot.generation);
    slot.value = std::move(value);
    ++size_;
    return Id{index, slot.generation};
  }

  /// Removes the object; false when the handle was already stale.
  bool erase(Id id) {
    Slot* slot = find(id);
    if (!slot) return false;
    slot->value.reset();
    free_.push_back(id.index);
    --size_;
    return true;
  }

  T* get(Id id) {
    Slot* slot = find(id);
    return slot ? &*slot->value : nullptr;
  }
  const T* get(Id id) const { return const_cast<SlotMap*>(this)->get(id); }

  std::size_t size() const { return size_; }

  /// Calls fn(id, value) for every live object, in slot order.
  template <class Fn>
  void forEach(Fn&& fn) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) fn(Id{i, slots_[i].generation}, *slots_[i].value);
    }
  }
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) fn(Id{i, slots_[i].generation}, *slots_[i].value);
    }
  }

 private:
  struct Slot {
    std::uint32_t generation = 0;
    std::optional<T> value;
  };

  static std::uint32_t nextGeneration(std::uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

  Slot* find(Id id) {
    if (!id.valid() || id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    if (slot.generation != id.generation || !slot.value) return nullptr;
    return &slot;
  }

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t size_ = 0;
};

}  // namespace rc
