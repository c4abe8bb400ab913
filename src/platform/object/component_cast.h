#pragma once
// ComponentCast<T>: dynamic_cast from Component to T, remembered per dynamic type. A failed
// dynamic_cast walks the class hierarchy comparing type names with strcmp, and lookups such as
// GetComponent<T> run many of them every frame. The offset from the Component base to the T
// base is the same for every object of one dynamic type, so each thread keeps a small
// open-addressed table per T from the dynamic type to that offset (or "not a T"). A table
// that fills up leaves the types it has no room for to dynamic_cast.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace rc {

class Component;

namespace detail {

struct CastEntry {
  const std::type_info* type = nullptr;
  int32_t offset = 0;  ///< bytes from the Component base to the T base
  bool isA = false;
};

inline constexpr int kCastSlotBits = 7;
inline constexpr std::size_t kCastSlots = std::size_t{1} << kCastSlotBits;
/// Entries a table takes before it stops remembering, so that probes stay short.
inline constexpr std::size_t kCastFill = kCastSlots * 3 / 4;

struct CastTable {
  CastEntry slots[kCastSlots];
  std::size_t used = 0;
};

/// Fibonacci hashing: type_info objects sit a few words apart, so the low bits alone collide.
inline std::size_t CastSlot(const std::type_info* type) {
  const uint64_t h =
      static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> (64 - kCastSlotBits));
}

/// The entry for `type`, or the empty slot where it belongs (null when the table is full).
inline CastEntry* FindCastEntry(CastTable& table, const std::type_info* type) {
  for (std::size_t i = CastSlot(type);; i = (i + 1) % kCastSlots) {
    CastEntry& e = table.slots[i];
    if (e.type == type) return &e;
    if (e.type == nullptr) return table.used < kCastFill ? &e : nullptr;
  }
}

}  // namespace detail

template <class T, class C>
T* ComponentCast(C* c) {
  static_assert(std::is_base_of_v<Component, C>);
  if constexpr (std::is_base_of_v<T, C>) {
    return c;
  } else {
    if (c == nullptr) return nullptr;
    const std::type_info* type = &typeid(*c);
    static thread_local detail::CastTable table;
    detail::CastEntry* entry = detail::FindCastEntry(table, type);
    if (entry == nullptr || entry->type != type) {
      T* t = dynamic_cast<T*>(c);
      if (entry == nullptr) return t;
      entry->type = type;
      entry->isA = t != nullptr;
      entry->offset = t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) -
                                               reinterpret_cast<const char*>(c))
                        : 0;
      ++table.used;
      return t;
    }
    if (!entry->isA) return nullptr;
    using Bytes = std::conditional_t<std::is_const_v<C>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<Bytes*>(c) + entry->offset);
  }
}

}  // namespace rc
