#pragma once
// Field bindings the render components share: optional members that record
// that content set a value (inline material and particle overrides), and
// values checked before they are stored.

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/component_registry.h"

namespace rc::render_fields {

template <class T, class V>
void optional(TypeBuilder<T>& t, std::string name, std::optional<V> T::*member) {
  ComponentFields::Add(t.Type(),
                       {std::move(name), [member](Component& c, const Json& j, ReadContext& ctx) {
                          V value{};
                          if (!FieldCodec<V>::Read(j, value, ctx)) return false;
                          static_cast<T&>(c).*member = value;
                          return true;
                        }});
}

/// A value checked by `check(value, error)` before it is stored.
template <class T, class V, class Check>
void checked(TypeBuilder<T>& t, std::string name, V T::*member, Check check) {
  ComponentFields::Add(
      t.Type(), {std::move(name), [member, check](Component& c, const Json& j, ReadContext& ctx) {
                   V value{};
                   if (!FieldCodec<V>::Read(j, value, ctx)) return false;
                   std::string error;
                   if (!check(value, error)) return ctx.Fail(error);
                   static_cast<T&>(c).*member = value;
                   return true;
                 }});
}

}  // namespace rc::render_fields
