#pragma once
// The on-screen driving controls as plain values that the UI writes into: DriveButton (a held
// button: gas, brake, steer left/right, boost, handbrake), SteeringWheel (a wheel turned by a
// finger) and DriveJoystick (a stick), and the global mobile control mode that says which of
// them steers. The player's vehicle reads them together with the keyboard and gamepad.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/object/objects.h"
#include "platform/scene/component_registry.h"

namespace rc {

/// Which on-screen controls drive: arrow buttons, a steering wheel, tilting the device (on the
/// desktop the mouse's horizontal position), or a joystick (available, never chosen by the
/// game's settings). Gas and brake come from the buttons in every mode but Joystick.
enum class MobileControlMode { TouchButtons, SteeringWheel, Tilt, Joystick };

template <>
struct EnumNames<MobileControlMode> {
  static constexpr std::pair<const char*, MobileControlMode> values[] = {
      {"TouchButtons", MobileControlMode::TouchButtons},
      {"SteeringWheel", MobileControlMode::SteeringWheel},
      {"Tilt", MobileControlMode::Tilt},
      {"Joystick", MobileControlMode::Joystick}};
};

enum class DriveButtonRole { Gas, Brake, SteerLeft, SteerRight, Boost, Handbrake };

template <>
struct EnumNames<DriveButtonRole> {
  static constexpr std::pair<const char*, DriveButtonRole> values[] = {
      {"Gas", DriveButtonRole::Gas},
      {"Brake", DriveButtonRole::Brake},
      {"SteerLeft", DriveButtonRole::SteerLeft},
      {"SteerRight", DriveButtonRole::SteerRight},
      {"Boost", DriveButtonRole::Boost},
      {"Handbrake", DriveButtonRole::Handbrake}};
};

/// A held on-screen button. `pressing` is written by touch and by keyboard helpers; enabled
/// buttons of a role count as held while any of them is pressed.
class DriveButton : public Behaviour {
  RC_COMPONENT(DriveButton, Behaviour)
 public:
  DriveButtonRole role = DriveButtonRole::Gas;
  bool pressing = false;

  /// True while an enabled, active button of this role is pressed.
  static bool Held(DriveButtonRole role);

  void OnEnable() override;
  void OnDisable() override;
};

/// A steering wheel turned by a finger: `angle` in degrees, positive to the right.
class SteeringWheel : public Behaviour {
  RC_COMPONENT(SteeringWheel, Behaviour)
 public:
  float angle = 0.0f;           ///< degrees
  float maximumAngle = 270.0f;  ///< degrees that read as full lock

  /// -1 (full left) .. 1 (full right).
  float SteerInput() const;
  /// The first enabled wheel, or null.
  static SteeringWheel* Active();

  void OnEnable() override;
  void OnDisable() override;
};

/// An on-screen stick: x steers, y forward is gas and back is brake; each -1..1.
class DriveJoystick : public Behaviour {
  RC_COMPONENT(DriveJoystick, Behaviour)
 public:
  glm::vec2 value{0.0f};

  static DriveJoystick* Active();

  void OnEnable() override;
  void OnDisable() override;
};

/// What the on-screen controls ask for this frame.
struct MobileDriveInputs {
  float gas = 0.0f;    ///< 0..1
  float brake = 0.0f;  ///< 0..1
  float steer = 0.0f;  ///< -1..1
  bool handbrake = false;
  bool boost = false;
};

/// The global control mode and the desktop's tilt stand-in.
class MobileControls {
 public:
  static MobileControlMode Mode();
  static void SetMode(MobileControlMode mode);

  /// Pixels: the width the mouse's horizontal position is read against for tilt (the program
  /// sets its window width).
  static void SetScreenWidth(float pixels);
  /// Steering per unit of mouse offset from the centre (1: the edges are full lock).
  static void SetTiltSensitivity(float sensitivity);

  /// Reads the controls the mode selects; `mouseX` is the mouse's horizontal position in
  /// pixels (0 reads as centred: no mouse seen yet).
  static MobileDriveInputs Read(float mouseX);
};

}  // namespace rc
