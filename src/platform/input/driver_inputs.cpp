/*
 * Turns held keys, pad buttons and pad axes into one frame's driving values, and builds the
 * bindings that say which control feeds which value. ParseDriverBindings starts from Defaults and
 * replaces one binding per named action through ReadBinding; ReadDriverInputs then measures the
 * bindings with BindingStrength and mixes the results. Nothing is kept between calls, so the
 * frame's events must already be applied to the InputState passed in.
 */
#include "platform/input/driver_inputs.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace rc {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr float kAxisHeld = 0.5f;  // an axis bound to a button-like input counts past this

// Reads one action's binding; false with `error` set on a bad field.
bool ReadBinding(const Json& j, const std::string& where, bool axesOnly, InputBinding& out,
                 std::string& error) {
  if (!j.is_object()) {
    error = fmt::format("{}: expected an object with keys, pad_buttons or pad_axes", where);
    return false;
  }
  // Filled locally and moved to `out` only at the end, so a bad field leaves the caller's binding
  // as it was. A list left out ends up empty: giving gas only "keys" drops its default button and
  // trigger.
  InputBinding binding;
  for (const auto& [field, list] : j.items()) {
    const std::string path = fmt::format("{}.{}", where, field);
    const bool known =
        field == "pad_axes" || (!axesOnly && (field == "keys" || field == "pad_buttons"));
    if (!known) {
      error = fmt::format("{}: unknown field", path);
      return false;
    }
    if (!list.is_array()) {
      error = fmt::format("{}: expected a list of names", path);
      return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string name = list[i].is_string() ? list[i].get<std::string>() : "";
      bool ok = false;
      if (field == "keys") {
        const Key key = KeyFromName(name);
        ok = key != Key::Unknown;
        if (ok) binding.keys.push_back(key);
      } else if (field == "pad_buttons") {
        PadButton b;
        ok = PadButtonFromName(name, b);
        if (ok) binding.padButtons.push_back(b);
      } else {
        PadAxis a;
        ok = PadAxisFromName(name, a);
        if (ok) binding.padAxes.push_back(a);
      }
      if (!ok) {
        // dump() prints the entry as JSON, so a number or an object in the list can be shown as
        // well as a string.
        error = fmt::format("{}[{}]: {} is not a known name", path, i, list[i].dump());
        return false;
      }
    }
  }
  out = std::move(binding);
  return true;
}

}  // namespace

float BindingStrength(const InputState& state, const InputBinding& binding) {
  float strength = 0.0f;
  for (Key k : binding.keys) {
    if (state.KeyHeld(k)) return 1.0f;
  }
  for (PadButton b : binding.padButtons) {
    if (state.AnyPadHeld(b)) return 1.0f;
  }
  // Starting from 0 drops the negative side of a stick: LeftX at -0.8 yields 0, not 0.8. An empty
  // binding also yields 0.
  for (PadAxis a : binding.padAxes) strength = std::max(strength, state.AnyPadAxis(a));
  return std::clamp(strength, 0.0f, 1.0f);
}

bool BindingPressed(const InputState& state, const InputBinding& binding) {
  for (Key k : binding.keys) {
    if (state.KeyPressed(k)) return true;
  }
  for (PadButton b : binding.padButtons) {
    if (state.AnyPadPressed(b)) return true;
  }
  return false;
}

DriverBindings DriverBindings::Defaults() {
  DriverBindings b;
  b.gas = {{Key::W, Key::Up}, {PadButton::A}, {PadAxis::TriggerRight}};
  b.brake = {{Key::S, Key::Down}, {}, {PadAxis::TriggerLeft}};
  b.steerLeft = {{Key::A, Key::Left}, {PadButton::DpadLeft}, {}};
  b.steerRight = {{Key::D, Key::Right}, {PadButton::DpadRight}, {}};
  // Kept apart from steerLeft and steerRight because BindingStrength discards negative values,
  // while steering needs the sign.
  b.steerAxes = {PadAxis::LeftX};
  b.handbrake = {{Key::Space}, {PadButton::B}, {}};
  b.boost = {{Key::F}, {PadButton::X}, {}};
  return b;
}

DriverInputs ReadDriverInputs(const InputState& state, const DriverBindings& b) {
  DriverInputs in;
  in.gas = BindingStrength(state, b.gas);
  in.brake = BindingStrength(state, b.brake);
  // D held with the stick at -0.4 gives 1 - 0 - 0.4 = 0.6; with the stick at 0.5 the sum is 1.5
  // and the clamp brings it to 1.
  float steer = BindingStrength(state, b.steerRight) - BindingStrength(state, b.steerLeft);
  for (PadAxis a : b.steerAxes) steer += state.AnyPadAxis(a);
  in.steer = std::clamp(steer, -1.0f, 1.0f);
  // The comparison is strict: a held key gives 1 and counts, an axis at exactly 0.5 does not.
  in.handbrake = BindingStrength(state, b.handbrake) > kAxisHeld;
  in.boost = BindingStrength(state, b.boost) > kAxisHeld;
  return in;
}

std::optional<DriverBindings> ParseDriverBindings(std::string_view text,
                                                  const std::string& fileName, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = fmt::format("{}: larger than {} bytes", fileName, kMaxFileBytes);
    return std::nullopt;
  }
  // The last argument turns parse exceptions off; malformed text comes back as a discarded value
  // instead.
  const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = fmt::format("{}: not a JSON object", fileName);
    return std::nullopt;
  }
  DriverBindings bindings = DriverBindings::Defaults();
  // The pointers lead into the local `bindings`, so ReadBinding writes straight into the result.
  // The caller sees it only if every field passes.
  const std::pair<const char*, InputBinding*> actions[] = {{"gas", &bindings.gas},
                                                           {"brake", &bindings.brake},
                                                           {"steer_left", &bindings.steerLeft},
                                                           {"steer_right", &bindings.steerRight},
                                                           {"handbrake", &bindings.handbrake},
                                                           {"boost", &bindings.boost}};
  // nlohmann::json iterates an object in key order, so of several bad fields the first by name is
  // reported, not the first in the text.
  for (const auto& [field, value] : j.items()) {
    const std::string where = fmt::format("{}: {}", fileName, field);
    InputBinding* target = nullptr;
    for (const auto& [name, binding] : actions) {
      if (field == name) target = binding;
    }
    if (field == "steer") {
      // steerAxes is a bare list, so a scratch binding receives the field; axesOnly ensures that
      // only its padAxes can be filled. An empty object here removes stick steering.
      InputBinding axes;
      if (!ReadBinding(value, where, /*axesOnly=*/true, axes, error)) return std::nullopt;
      bindings.steerAxes = axes.padAxes;
      continue;
    }
    if (!target) {
      error = fmt::format(
          "{}: unknown action (gas, brake, steer_left, steer_right, steer, "
          "handbrake, boost)",
          where);
      return std::nullopt;
    }
    if (!ReadBinding(value, where, /*axesOnly=*/false, *target, error)) return std::nullopt;
  }
  return bindings;
}

}  // namespace rc
