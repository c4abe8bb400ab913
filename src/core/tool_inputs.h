#pragma once
// ToolInputs: the tool-input record on a vehicle that carries a work tool —
// what the player asks of the tool this frame, as VehicleController's driver
// inputs are what the player asks of the vehicle. Each frame, in its Update,
// the record takes what its writers give it: the tool's on-screen controls
// (a ToolControls bound to it while the tool shows them) and, on the player's
// record only, the keyboard and gamepads through ToolBindings. The autopilot
// and scenario scripts press those same keys, pads and widgets. The keys and
// pads stand for the widgets: each works only while the tool shows its widget
// (a tool with no on-screen controls hears them all). A tool reads
// the record in LateUpdate, after every update, and never the widgets or the
// keys themselves. While the game is paused the record reads nothing.
//
// Keys by position (scancodes), pads in the Xbox layout:
//   aim (the joystick axes)  I/K up and down, J/L left and right; the right stick
//   pick or drop             E; pad Y
//   lift up, lift down       T or Page Up, G or Page Down; right and left shoulder
//   throttle slider          W or Up raises it, S or Down lowers it; right and left trigger
//   handbrake                Space; pad B

#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/driver_inputs.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class ToolControls;

struct ToolBindings {
  rc::InputBinding aimLeft, aimRight, aimUp, aimDown;
  std::vector<rc::PadAxis> aimAxesX, aimAxesY;  ///< stick axes read -1..1 straight into aim
  rc::InputBinding pickDrop;
  rc::InputBinding liftUp, liftDown;
  rc::InputBinding throttleUp, throttleDown;
  rc::InputBinding handbrake;

  static ToolBindings Defaults();
};

class ToolInputs : public rc::Behaviour {
  RC_COMPONENT(ToolInputs, rc::Behaviour)
 public:
  // --- this frame's requests, read by the tool ------------------------------------------------
  /// The joystick axes, -1..1 each: x turns (right positive), y reaches or tilts (up
  /// positive). The boom, the crane's arm and the fire nozzle all aim with these.
  glm::vec2 aim{0.0f};
  /// The pick/drop control went down this frame.
  bool pickDrop = false;
  bool liftUp = false;    ///< held
  bool liftDown = false;  ///< held
  /// The throttle slider, 0..1. It stays where it was left; a tool may write it back
  /// (a handbrake that pulls the slider down), and the on-screen slider shows it.
  float throttle = 0.0f;
  bool handbrake = false;  ///< held

  /// Slider travel per second of scaled time while a throttle key or trigger is held fully.
  float throttleRate = 0.5f;

  /// The record the keyboard and gamepads feed: the player's vehicle's (null: none).
  static ToolInputs* Player();
  static void SetPlayer(ToolInputs* record);
  static ToolBindings& PlayerBindings();

  /// The on-screen controls that write into this record (null: none).
  void SetControls(ToolControls* controls);
  ToolControls* Controls() const;

  void Update() override;
  void OnDisable() override;

 private:
  void Clear();
  void ReadControls(ToolControls& controls);
  void ReadKeys(const ToolControls* screen);

  rc::Ref<ToolControls> controls_;
  static inline rc::Ref<ToolInputs> player_;
};

}  // namespace roadcrew
