/*
 * Holds one table of content-settable fields per component type, filled by registration and
 * searched from the given type up through its bases.
 */
#include "platform/scene/component_registry.h"

#include <map>
#include <mutex>

namespace rc {

namespace {

// A function-local static, because registration runs in static initialisers of other source files,
// whose order against this one is unspecified.
std::map<const ComponentType*, std::vector<FieldBinding>>& FieldTable() {
  static std::map<const ComponentType*, std::vector<FieldBinding>> table;
  return table;
}

}  // namespace

void ComponentFields::Add(const ComponentType& type, FieldBinding binding) {
  FieldTable()[&type].push_back(std::move(binding));
}

const FieldBinding* ComponentFields::Find(const ComponentType& type, std::string_view name) {
  auto& table = FieldTable();
  for (const ComponentType* t = &type; t; t = t->Base()) {
    auto it = table.find(t);
    if (it == table.end()) continue;
    for (const FieldBinding& b : it->second) {
      // Points into the type's vector, so a later Add for that type may invalidate it.
      if (b.name == name) return &b;
    }
  }
  return nullptr;
}

std::vector<std::string> ComponentFields::Names(const ComponentType& type) {
  std::vector<std::string> names;
  auto& table = FieldTable();
  for (const ComponentType* t = &type; t; t = t->Base()) {
    auto it = table.find(t);
    if (it == table.end()) continue;
    for (const FieldBinding& b : it->second) names.push_back(b.name);
  }
  return names;
}

}  // namespace rc
