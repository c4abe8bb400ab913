#pragma once
// Object: the base of everything that lives in a scene (game objects and their
// components), and Ref<T>, the handle that game code keeps instead of a raw
// pointer. A Ref reads as empty once its object is destroyed, so sequences,
// scheduled calls and fields may hold one across frames safely.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace rc {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Unique for the life of the process; never reused.
  uint64_t InstanceId() const { return instanceId_; }
  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }

  /// True once Destroy was requested (the object still exists until the end
  /// of the frame, as in a game engine).
  bool IsDestroying() const { return destroying_; }

 protected:
  Object();

 private:
  friend class World;
  uint64_t instanceId_;
  uint32_t slot_;
  uint32_t generation_;
  bool destroying_ = false;
};

/// The process-wide table that handles are resolved through: slot -> object,
/// with a generation that changes when the slot's object is destroyed.
class ObjectSlots {
 public:
  static Object* Resolve(uint32_t slot, uint32_t generation) {
    auto& entries = Entries();
    if (slot >= entries.size()) return nullptr;
    const Entry& e = entries[slot];
    return e.generation == generation ? e.object : nullptr;
  }
  static int LiveCount();

 private:
  friend class Object;
  struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Entry>& Entries();
  static std::vector<uint32_t>& FreeList();
  static uint32_t Acquire(Object* object, uint32_t& generation);
  static void Release(uint32_t slot);
};

/// A handle to an object that may be destroyed: compare with nullptr or test
/// it in a condition to know whether the object still exists.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit from a pointer, like assigning a reference field
    if (object) {
      slot_ = object->Slot();
      generation_ = object->Generation();
    }
  }
  /// From a handle of a derived type (upcasts only).
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {
    static_assert(std::is_base_of_v<T, U>, "Ref converts only to a base type");
  }

  T* Get() const {
    if (!generation_) return nullptr;
    return static_cast<T*>(ObjectSlots::Resolve(slot_, generation_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace rc
