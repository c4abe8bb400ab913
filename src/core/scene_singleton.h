#pragma once
// SceneSingleton<T>: one-per-scene access to a component through T::Instance().
// The first access searches the loaded scenes for active T's and caches the
// first found; the cache empties by itself when that object is destroyed (it
// is a handle), so after a scene load the next access finds the new one.
//
// PersistentSceneSingleton<T>: the first T created keeps itself alive across
// scene loads; later copies destroy their whole object at creation.

#include <spdlog/spdlog.h>

#include <typeinfo>

#include "platform/object/objects.h"

namespace roadcrew {

template <class T>
std::string SingletonTypeName() {
  const rc::ComponentType* type = rc::ComponentTypes::Find(std::type_index(typeid(T)));
  return type ? type->Name() : typeid(T).name();
}

template <class T, class Base = rc::Behaviour>
class SceneSingleton : public Base {
 public:
  static T* Instance() {
    if (T* cached = cache_.Get()) return cached;
    const auto all = rc::FindObjectsOfType<T>();
    if (all.empty()) return nullptr;
    if (all.size() > 1) {
      spdlog::error("There is more than one {} in the scene.", SingletonTypeName<T>());
    }
    cache_ = all.front();
    return all.front();
  }

 private:
  static inline rc::Ref<T> cache_;
};

template <class T, class Base = rc::Behaviour>
class PersistentSceneSingleton : public Base {
 public:
  static T* Instance() { return instance_.Get(); }
  static void SetInstance(T* instance) { instance_ = instance; }

  void Awake() override {
    if (instance_) {
      rc::Destroy(&this->gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    rc::DontDestroyOnLoad(this->gameObject());
  }

 private:
  static inline rc::Ref<T> instance_;
};

}  // namespace roadcrew
