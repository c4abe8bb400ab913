#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_state.h"

namespace rc {

// What a driver asks of a vehicle this frame, from keyboard and gamepads together.
struct DriverInputs {
  float gas = 0.0f;    // 0..1
  float brake = 0.0f;  // 0..1
  float steer = 0.0f;  // -1 full left .. 1 full right
  bool handbrake = false;
  bool boost = false;

  friend bool operator==(const DriverInputs&, const DriverInputs&) = default;
};

// The keys, pad buttons and pad axes that make one driver input. A held key or button
// counts fully; an axis counts as far as it is pushed (triggers 0..1; only the positive side
// of a stick axis).
struct InputBinding {
  std::vector<Key> keys;
  std::vector<PadButton> padButtons;
  std::vector<PadAxis> padAxes;
};

// How far `binding` is held this frame: 1 for a held key or button, else the strongest of
// its axes (0..1).
float BindingStrength(const InputState& state, const InputBinding& binding);
// True when one of the binding's keys or pad buttons went down this frame (axes do not press).
bool BindingPressed(const InputState& state, const InputBinding& binding);

struct DriverBindings {
  InputBinding gas;
  InputBinding brake;
  InputBinding steerLeft;
  InputBinding steerRight;
  std::vector<PadAxis> steerAxes;  // stick axes read -1..1 straight into steer
  InputBinding handbrake;
  InputBinding boost;

  // W/Up, right trigger or A: gas. S/Down or left trigger: brake. A/D, the arrows, the
  // d-pad or the left stick: steer. Space or B: handbrake. F or X: boost.
  static DriverBindings Defaults();
};

// Combines every source: the strongest of gas and of brake, the sum of the steering sources
// clamped to -1..1 (left and right together cancel), handbrake and boost when any of theirs
// is held (an axis past half way).
DriverInputs ReadDriverInputs(const InputState& state, const DriverBindings& bindings);

// Reads bindings from JSON, starting from the defaults: each action named replaces that
// action's binding, actions not named keep theirs.
//
//   { "gas": { "keys": ["W", "Up"], "pad_buttons": ["A"], "pad_axes": ["TriggerRight"] },
//     "steer": { "pad_axes": ["LeftX"] }, "steer_left": { "keys": ["A", "Left"] } }
//
// Actions: gas, brake, steer_left, steer_right, steer (pad_axes only), handbrake, boost.
// Key names as KeyName writes them. On failure `error` names the file and the field.
std::optional<DriverBindings> ParseDriverBindings(std::string_view text,
                                                  const std::string& fileName, std::string& error);

}  // namespace rc
