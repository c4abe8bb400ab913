/*
 * Keeps one process-wide registry of component classes and answers inheritance and operation
 * queries on it. Registration stores an owning record and indexes it by name and by C++ type;
 * lookups then hand out raw pointers to those records. A record knows its base only as a
 * type_index, so each step up the chain is resolved through the by-type index at query time.
 */
#include "platform/object/component_type.h"

#include <cassert>

#include "platform/object/component.h"

namespace rc {

const ComponentType* ComponentType::Base() const {
  // A type registered as its own base is a root. A base that isn't registered also gives null, so
  // walks up the chain end there too.
  if (baseType_ == type_) return nullptr;
  return ComponentTypes::Find(baseType_);
}

bool ComponentType::IsA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->Base()) {
    if (t == &other) return true;
  }
  return false;
}

void ComponentType::AddOperation(std::string name, Operation op) {
  operations_.emplace_back(std::move(name), std::move(op));
}

const ComponentType::Operation* ComponentType::FindOperation(std::string_view name) const {
  // Nearest type first, so an operation on a derived type hides one of the same name on its base.
  for (const ComponentType* t = this; t; t = t->Base()) {
    for (const auto& [opName, op] : t->operations_) {
      if (opName == name) return &op;
    }
  }
  return nullptr;
}

std::vector<std::string> ComponentType::OperationNames() const {
  std::vector<std::string> names;
  for (const ComponentType* t = this; t; t = t->Base()) {
    for (const auto& entry : t->operations_) names.push_back(entry.first);
  }
  return names;
}

ComponentTypes::Table& ComponentTypes::Get() {
  // Built on first use, so registrations running before main can't reach it unconstructed.
  static Table table;
  return table;
}

ComponentType& ComponentTypes::Add(std::string name, std::type_index type,
                                   std::type_index baseType, ComponentType::Factory factory) {
  Table& table = Get();
  assert(!table.byName.contains(name) && "component type registered twice");
  // The name is copied here because the by-name index takes the original below.
  auto owned = std::make_unique<ComponentType>(name, type, baseType, std::move(factory));
  ComponentType* raw = owned.get();
  table.types.push_back(std::move(owned));
  table.byName.emplace(std::move(name), raw);
  table.byType.emplace(type, raw);
  return *raw;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
  Table& table = Get();
  auto it = table.byName.find(std::string(name));
  return it == table.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentTypes::Find(std::type_index type) {
  Table& table = Get();
  auto it = table.byType.find(type);
  return it == table.byType.end() ? nullptr : it->second;
}

const ComponentType* ComponentTypes::Of(const Component& component) {
  return Find(std::type_index(typeid(component)));
}

std::vector<const ComponentType*> ComponentTypes::All() {
  std::vector<const ComponentType*> out;
  for (const auto& t : Get().types) out.push_back(t.get());
  return out;
}

}  // namespace rc
