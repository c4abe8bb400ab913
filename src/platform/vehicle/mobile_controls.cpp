/*
 * Turns the state of on-screen controls into one set of drive inputs. Enabled controls register
 * themselves in a shared state, which also holds the mode and the tilt settings.
 * MobileControls::Read polls that state on demand: the joystick mode takes everything from the
 * stick, while the other modes take pedals from buttons and differ only in how they steer.
 */
#include "platform/vehicle/mobile_controls.h"

#include <algorithm>

namespace rc {

namespace {

// The lists do not own their components. Each pointer enters in OnEnable and must leave in
// OnDisable, or later reads would follow a dangling pointer. Order is the order of enabling.
struct ControlsState {
  MobileControlMode mode = MobileControlMode::TouchButtons;
  float screenWidth = 1280.0f;  // pixels
  float tiltSensitivity = 1.5f;
  std::vector<DriveButton*> buttons;
  std::vector<SteeringWheel*> wheels;
  std::vector<DriveJoystick*> sticks;
};

// The function-local static is built on first use, so it is ready whichever caller comes first.
ControlsState& State() {
  static ControlsState state;
  return state;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  std::erase(list, item);
}

constexpr float kTiltDeadZone = 0.05f;  // of the half width

float TiltSteer(float mouseX) {
  const ControlsState& s = State();
  // This also keeps a zero width from reaching the division below.
  if (mouseX <= 0.0f || s.screenWidth <= 0.0f) return 0.0f;
  // Maps the left edge to -1, the centre to 0 and the right edge to 1. At width 1280, x = 960
  // gives 0.5, and sensitivity 1.5 makes that 0.75; x = 1200 gives 0.875, which scales to 1.3125
  // and is clamped to 1.
  const float offset = std::clamp(mouseX / s.screenWidth * 2.0f - 1.0f, -1.0f, 1.0f);
  // At width 1280 this ignores 32 pixels either side of the centre. The rest is not rescaled, so
  // steering starts at about 0.075 with sensitivity 1.5 rather than growing from 0.
  if (std::abs(offset) < kTiltDeadZone) return 0.0f;
  return std::clamp(offset * s.tiltSensitivity, -1.0f, 1.0f);
}

float Value(bool held) {
  return held ? 1.0f : 0.0f;
}

}  // namespace

// --- DriveButton ---------------------------------------------------------------------------

void DriveButton::Describe(TypeBuilder<DriveButton>& t) {
  t.Field("role", &DriveButton::role).Field("pressing", &DriveButton::pressing);
}
RC_REGISTER_COMPONENT(DriveButton)

void DriveButton::OnEnable() {
  State().buttons.push_back(this);
}

void DriveButton::OnDisable() {
  Erase(State().buttons, this);
}

// Several buttons may share a role; releasing one does not end the hold while another is still
// pressed. With none registered the answer is false.
bool DriveButton::Held(DriveButtonRole role) {
  const auto& buttons = State().buttons;
  return std::any_of(buttons.begin(), buttons.end(),
                     [role](const DriveButton* b) { return b->role == role && b->pressing; });
}

// --- SteeringWheel ---------------------------------------------------------------------------

void SteeringWheel::Describe(TypeBuilder<SteeringWheel>& t) {
  t.Field("angle", &SteeringWheel::angle).Field("maximumAngle", &SteeringWheel::maximumAngle);
}
RC_REGISTER_COMPONENT(SteeringWheel)

float SteeringWheel::SteerInput() const {
  // Guards the division; a wheel without a positive range reads as centred. Otherwise 135 of 270
  // degrees gives 0.5.
  if (maximumAngle <= 0.0f) return 0.0f;
  return std::clamp(angle / maximumAngle, -1.0f, 1.0f);
}

SteeringWheel* SteeringWheel::Active() {
  const auto& wheels = State().wheels;
  // When the front wheel is disabled, the one enabled next after it takes over.
  return wheels.empty() ? nullptr : wheels.front();
}

void SteeringWheel::OnEnable() {
  State().wheels.push_back(this);
}

void SteeringWheel::OnDisable() {
  Erase(State().wheels, this);
}

// --- DriveJoystick ---------------------------------------------------------------------------

void DriveJoystick::Describe(TypeBuilder<DriveJoystick>& t) {
  t.Field("value", &DriveJoystick::value);
}
RC_REGISTER_COMPONENT(DriveJoystick)

DriveJoystick* DriveJoystick::Active() {
  const auto& sticks = State().sticks;
  return sticks.empty() ? nullptr : sticks.front();
}

void DriveJoystick::OnEnable() {
  State().sticks.push_back(this);
}

void DriveJoystick::OnDisable() {
  Erase(State().sticks, this);
}

// --- the mode ----------------------------------------------------------------------------------

MobileControlMode MobileControls::Mode() {
  return State().mode;
}

void MobileControls::SetMode(MobileControlMode mode) {
  State().mode = mode;
}

void MobileControls::SetScreenWidth(float pixels) {
  State().screenWidth = pixels;
}

void MobileControls::SetTiltSensitivity(float sensitivity) {
  State().tiltSensitivity = sensitivity;
}

MobileDriveInputs MobileControls::Read(float mouseX) {
  MobileDriveInputs in;
  const MobileControlMode mode = State().mode;
  // The stick replaces the buttons altogether, so handbrake and boost stay false here, and without
  // an enabled stick all inputs stay neutral.
  if (mode == MobileControlMode::Joystick) {
    if (const DriveJoystick* stick = DriveJoystick::Active()) {
      // Each axis is limited on its own, so a full diagonal keeps both steer and gas at 1.
      const glm::vec2 v = glm::clamp(stick->value, glm::vec2(-1.0f), glm::vec2(1.0f));
      in.steer = v.x;
      // One axis feeds both pedals, never together: y = -0.4 gives gas 0 and brake 0.4.
      in.gas = std::max(v.y, 0.0f);
      in.brake = std::max(-v.y, 0.0f);
    }
    return in;
  }
  in.gas = Value(DriveButton::Held(DriveButtonRole::Gas));
  in.brake = Value(DriveButton::Held(DriveButtonRole::Brake));
  in.handbrake = DriveButton::Held(DriveButtonRole::Handbrake);
  in.boost = DriveButton::Held(DriveButtonRole::Boost);
  switch (mode) {
    case MobileControlMode::TouchButtons:
      // Holding both arrows cancels out to 0.
      in.steer = Value(DriveButton::Held(DriveButtonRole::SteerRight)) -
                 Value(DriveButton::Held(DriveButtonRole::SteerLeft));
      break;
    case MobileControlMode::SteeringWheel:
      if (const SteeringWheel* wheel = SteeringWheel::Active()) in.steer = wheel->SteerInput();
      break;
    case MobileControlMode::Tilt:
      in.steer = TiltSteer(mouseX);
      break;
    // Already answered by the early return; listed so that the switch names each mode.
    case MobileControlMode::Joystick:
      break;
  }
  return in;
}

}  // namespace rc
