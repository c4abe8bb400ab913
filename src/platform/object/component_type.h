#pragma once
// ComponentType: what the engine knows of a component class by name — its
// base type, a factory, and its operations (parameterless member functions
// reachable by name, for scheduled calls and for click handlers written in
// content files). The scene layer adds field binding on top of this table.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rc {

class Component;

class ComponentType {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Operation = std::function<void(Component&)>;

  /// `baseType` is the C++ base class; it is looked up lazily because
  /// registrations run in no particular order.
  ComponentType(std::string name, std::type_index type, std::type_index baseType, Factory factory)
      : name_(std::move(name)), type_(type), baseType_(baseType), factory_(std::move(factory)) {}

  const std::string& Name() const { return name_; }
  std::type_index Type() const { return type_; }
  /// The registered base type, or null at the root of the chain.
  const ComponentType* Base() const;
  bool IsA(const ComponentType& other) const;
  /// Null for abstract types.
  std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }

  void AddOperation(std::string name, Operation op);
  /// Looks up this type, then its bases.
  const Operation* FindOperation(std::string_view name) const;
  std::vector<std::string> OperationNames() const;

 private:
  std::string name_;
  std::type_index type_;
  std::type_index baseType_;
  Factory factory_;
  std::vector<std::pair<std::string, Operation>> operations_;
};

/// The process-wide table of component types, filled by registrations at
/// start-up (before main) and read afterwards.
class ComponentTypes {
 public:
  static ComponentType& Add(std::string name, std::type_index type, std::type_index baseType,
                            ComponentType::Factory factory);
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(std::type_index type);
  static const ComponentType* Of(const Component& component);
  static std::vector<const ComponentType*> All();

 private:
  struct Table {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, ComponentType*> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
  };
  static Table& Get();
};

}  // namespace rc
