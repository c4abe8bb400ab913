/*
 * Maps a field name to a reader function that takes a GameObject and returns a number, a text or
 * both. The engine's own readers are registered while static objects initialise; Read then looks a
 * name up and runs its reader on the object. The error text tells two failures apart: an unknown
 * name, and an object without the component.
 */
#include "platform/scenario/probes.h"

#include <cmath>

#include <map>

#include "platform/ui/graphic.h"
#include "platform/vehicle/vehicle_controller.h"

namespace rc {

namespace {

// A function-local static, because Register already runs during static initialisation, before a
// plain global in another file could be relied on.
std::map<std::string, Probes::Reader, std::less<>>& Table() {
  static std::map<std::string, Probes::Reader, std::less<>> table;
  return table;
}

[[maybe_unused]] const bool registered = [] {
  Probes::Register("Text.text", [](GameObject& go) -> std::optional<ProbeValue> {
    auto* c = go.GetComponent<Text>();
    if (!c) return std::nullopt;
    // The number stays empty, so FieldHolds compares as text even when the script writes digits:
    // "300" does not match "300.0".
    return ProbeValue{std::nullopt, c->text};
  });
  Probes::RegisterNumber("VehicleController.engineTorque", &VehicleController::engineTorque);
  Probes::RegisterNumber("VehicleController.maximumSpeed", &VehicleController::maximumSpeed);
  Probes::RegisterNumber("VehicleController.gas", &VehicleController::gas);
  Probes::RegisterNumber("VehicleController.brake", &VehicleController::brake);
  Probes::RegisterNumber("VehicleController.steer", &VehicleController::steer);
  Probes::RegisterNumber("VehicleController.direction", &VehicleController::direction);
  Probes::Register("VehicleController.speed", [](GameObject& go) -> std::optional<ProbeValue> {
    auto* c = go.GetComponent<VehicleController>();
    if (!c) return std::nullopt;
    return ProbeValue{c->Speed(), {}};
  });
  Probes::Register("VehicleController.enabled", [](GameObject& go) -> std::optional<ProbeValue> {
    auto* c = go.GetComponent<VehicleController>();
    if (!c) return std::nullopt;
    // Both forms are given, so a script may expect 1 or true.
    return ProbeValue{c->enabled() ? 1.0 : 0.0, c->enabled() ? "true" : "false"};
  });
  for (int axis = 0; axis < 3; ++axis) {
    const char* names[] = {"Transform.position.x", "Transform.position.y", "Transform.position.z"};
    // The axis is captured by value, since the reader outlives the loop.
    Probes::Register(names[axis], [axis](GameObject& go) -> std::optional<ProbeValue> {
      return ProbeValue{go.transform().Position()[axis], {}};
    });
  }
  // How upright the object stands: 1 on its wheels, 0 on its side, -1 on its roof.
  Probes::Register("Transform.up.y", [](GameObject& go) -> std::optional<ProbeValue> {
    return ProbeValue{go.transform().Up().y, {}};
  });
  // Which way it faces, degrees about +y from +z (toward +x is 90).
  Probes::Register("Transform.heading", [](GameObject& go) -> std::optional<ProbeValue> {
    const glm::vec3 f = go.transform().Forward();
    // Results run from -180 to 180: facing -x gives -90, not 270.
    return ProbeValue{glm::degrees(std::atan2(f.x, f.z)), {}};
  });
  Probes::Register("GameObject.parent", [](GameObject& go) -> std::optional<ProbeValue> {
    Transform* parent = go.transform().Parent();
    // A root object yields an empty name rather than a failed read.
    return ProbeValue{std::nullopt, parent ? parent->gameObject().name() : ""};
  });
  return true;
}();

}  // namespace

void Probes::Register(std::string name, Reader reader) {
  Table()[std::move(name)] = std::move(reader);
}

std::optional<ProbeValue> Probes::Read(std::string_view name, GameObject& object,
                                       std::string& error) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    error = "no readable field \"" + std::string(name) + "\"";
    return std::nullopt;
  }
  auto value = it->second(object);
  if (!value) error = "'" + object.name() + "' has no " + std::string(name);
  return value;
}

}  // namespace rc
