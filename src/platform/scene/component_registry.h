#pragma once
// Registering a component type for content files: its name, its base, a
// factory, the fields a content file may set and the operations that can be
// called by name. Each component class writes this once:
//
//   class Blinker : public rc::Behaviour {
//     RC_COMPONENT(Blinker, rc::Behaviour)
//    public:
//     float interval = 0.5f;          // seconds
//     void Toggle();
//   };
//   // blinker.cpp
//   void Blinker::Describe(rc::TypeBuilder<Blinker>& t) {
//     t.Field("interval", &Blinker::interval).Operation("Toggle", &Blinker::Toggle);
//   }
//   RC_REGISTER_COMPONENT(Blinker)

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/object/objects.h"
#include "platform/scene/field_codec.h"

namespace rc {

struct FieldBinding {
  std::string name;
  std::function<bool(Component&, const Json&, ReadContext&)> read;
};

/// Fields per component type (the object layer knows types and operations;
/// this table adds what content files may set).
class ComponentFields {
 public:
  static void Add(const ComponentType& type, FieldBinding binding);
  /// Looks in the type, then in its bases.
  static const FieldBinding* Find(const ComponentType& type, std::string_view name);
  static std::vector<std::string> Names(const ComponentType& type);
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  /// A plain data member (of T or of a base of T).
  template <class M, class Owner>
  TypeBuilder& Field(std::string name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    ComponentFields::Add(type_, {std::move(name), [member](Component& c, const Json& j, ReadContext& ctx) {
                                   return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                                 }});
    return *this;
  }

  /// A value applied through a setter, for components that must react when
  /// it changes (a collider's size, a light's colour).
  template <class V, class Owner>
  TypeBuilder& Property(std::string name, void (Owner::*setter)(V)) {
    using Value = std::remove_cvref_t<V>;
    ComponentFields::Add(type_, {std::move(name), [setter](Component& c, const Json& j, ReadContext& ctx) {
                                   Value value{};
                                   if (!FieldCodec<Value>::Read(j, value, ctx)) return false;
                                   (static_cast<T&>(c).*setter)(value);
                                   return true;
                                 }});
    return *this;
  }

  template <class Owner>
  TypeBuilder& Operation(std::string name, void (Owner::*fn)()) {
    static_assert(std::is_base_of_v<Owner, T>);
    type_.AddOperation(std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
    return *this;
  }

  ComponentType& Type() { return type_; }

 private:
  ComponentType& type_;
};

template <class T>
bool RegisterComponent(const char* name) {
  ComponentType::Factory factory;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    factory = [] { return std::unique_ptr<Component>(new T()); };
  }
  ComponentType& type = ComponentTypes::Add(name, std::type_index(typeid(T)),
                                            std::type_index(typeid(typename T::BaseComponent)),
                                            std::move(factory));
  TypeBuilder<T> builder(type);
  T::Describe(builder);
  return true;
}

}  // namespace rc

/// Declares the registration hook inside a component class.
#define RC_COMPONENT(Type, Base)                  \
 public:                                          \
  using BaseComponent = Base;                     \
  static void Describe(::rc::TypeBuilder<Type>&); \
                                                  \
 private:

/// Registers a component type at start-up; put it in the class's .cpp file.
#define RC_REGISTER_COMPONENT(Type) \
  [[maybe_unused]] static const bool rc_registered_##Type = ::rc::RegisterComponent<Type>(#Type);
