#pragma once
// Probes: component fields a scenario can read by name ("Type.field") for
// expect_field. Content files only write fields, so each readable value is
// registered once here, by the folder that owns the type; the engine's own
// (VehicleController, Transform) are registered by this folder.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/object/objects.h"

namespace rc {

/// A field's current value as a number or a text.
struct ProbeValue {
  std::optional<double> number;
  std::string text;
};

class Probes {
 public:
  using Reader = std::function<std::optional<ProbeValue>(GameObject&)>;

  /// Registers `name` ("VehicleController.engineTorque"); a later one replaces it.
  static void Register(std::string name, Reader reader);
  /// Registers a numeric field of component T.
  template <class T, class M>
  static void RegisterNumber(std::string name, M T::*member) {
    Register(std::move(name), [member](GameObject& go) -> std::optional<ProbeValue> {
      T* c = go.GetComponent<T>();
      if (!c) return std::nullopt;
      return ProbeValue{static_cast<double>(c->*member), {}};
    });
  }
  /// The value on `object`, nullopt when the name is unknown or the object lacks the component.
  static std::optional<ProbeValue> Read(std::string_view name, GameObject& object,
                                        std::string& error);
};

}  // namespace rc
