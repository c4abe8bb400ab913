#include "vehicles/drive_customizations.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/level_control.h"
#include "platform/input/input_service.h"
#include "platform/physics/components.h"

namespace roadcrew {

rc::GameObject* PlayerVehicle() {
  GameManager* manager = GameManager::Instance();
  return manager ? manager->player.Get() : nullptr;
}

rc::VehicleController* PlayerVehicleController() {
  rc::GameObject* player = PlayerVehicle();
  return player ? player->GetComponent<rc::VehicleController>() : nullptr;
}

rc::Rigidbody* PlayerRigidbody() {
  rc::GameObject* player = PlayerVehicle();
  return player ? player->GetComponent<rc::Rigidbody>() : nullptr;
}

void SetPlayerDrag(float drag) {
  if (rc::Rigidbody* body = PlayerRigidbody()) body->drag = drag;
}

void DriveCustomizations_H::GasBrakeInputDown() {
  SetPlayerDrag(kDragWhileDriving);
}

void DriveCustomizations_H::GasBrakeInputUp() {
  SetPlayerDrag(kDragWhenReleased);
}

// Asks the engine for the active player vehicle instead of going through GameManager like its
// neighbours. It clears the inputs once and does not hold them, so a control that writes
// afterwards takes effect again.
void DriveCustomizations_H::AllDriveInputsZero() {
  rc::VehicleController* vehicle = rc::VehicleController::ActivePlayerVehicle();
  if (!vehicle) return;
  vehicle->gas = 0.0f;
  vehicle->brake = 0.0f;
  vehicle->steer = 0.0f;
  vehicle->handbrake = false;
  vehicle->boost = false;
}

void DriveCustomizations_H::TurnOffDriveAudio() {
  if (rc::VehicleController* vehicle = PlayerVehicleController()) {
    vehicle->SetEngineAudio(rc::EngineAudioMode::Off);
  }
}

void DriveCustomizations_H::TurnOnDriveAudio() {
  if (rc::VehicleController* vehicle = PlayerVehicleController()) {
    vehicle->SetEngineAudio(rc::EngineAudioMode::ThreeSource);
  }
}

// Searches two levels by exact object name: the first matching child of the vehicle, then that
// object's direct children. Renaming either object in content makes this do nothing.
// TurnOnDriveAudio does not reactivate what is switched off here.
void DriveCustomizations_H::TurnOffSkidSound() {
  rc::GameObject* player = PlayerVehicle();
  if (!player) return;
  rc::Transform* sources = nullptr;
  for (rc::Transform* child : player->transform().Children()) {
    if (child->gameObject().name() == "All Audio Sources") {
      sources = child;
      break;
    }
  }
  if (!sources) return;
  // There is no break on a match, so several skid sources with the same name are all switched off.
  for (int i = 0; i < sources->ChildCount(); ++i) {
    rc::GameObject& child = sources->GetChild(i)->gameObject();
    if (child.name() == "Skid Sound AudioSource") child.SetActive(false);
  }
}

// Sets the vehicle's direction value, not a camera: 0 on a reversed level, 1 on a normal one.
void DriveCustomizations_H::CameraEndingDirection() {
  if (rc::VehicleController* vehicle = PlayerVehicleController()) {
    vehicle->direction = LevelControl::reverseLevel ? 0 : 1;
  }
}

void DriveCustomizations_H::Describe(rc::TypeBuilder<DriveCustomizations_H>& t) {
  using D = DriveCustomizations_H;
  t.Operation("GasBrakeInputDown", &D::GasBrakeInputDown)
      .Operation("GasBrakeInputUp", &D::GasBrakeInputUp)
      .Operation("AllDriveInputsZero", &D::AllDriveInputsZero)
      .Operation("TurnOffDriveAudio", &D::TurnOffDriveAudio)
      .Operation("TurnOnDriveAudio", &D::TurnOnDriveAudio)
      .Operation("TurnOffSkidSound", &D::TurnOffSkidSound)
      .Operation("CameraEndingDirection", &D::CameraEndingDirection);
}
RC_REGISTER_COMPONENT(DriveCustomizations_H)

// --- DriveButtons ------------------------------------------------------------------------------

void DriveButtons::Start() {
  // The first component to start becomes the instance; a later one finds it set and leaves it, yet
  // still runs its own Update.
  if (!instance_) instance_ = this;
}

namespace {

// One action's keys driving one button: a press this frame wins over a release.
void PressOrRelease(rc::DriveButton* button, const rc::InputBinding& binding) {
  if (!button) return;
  const auto& keys = binding.keys;
  if (std::any_of(keys.begin(), keys.end(), [](rc::Key k) { return rc::Input::GetKeyDown(k); })) {
    button->pressing = true;
  } else if (std::any_of(keys.begin(), keys.end(),
                         [](rc::Key k) { return rc::Input::GetKeyUp(k); })) {
    button->pressing = false;
  }
}

}  // namespace

// The buttons follow the player's own keys for each action, as bound on the controls page.
void DriveButtons::Update() {
  const rc::DriverBindings& keys = rc::VehicleController::PlayerBindings();
  PressOrRelease(raceButton.Get(), keys.gas);
  PressOrRelease(brakeButton.Get(), keys.brake);
  PressOrRelease(leftButton.Get(), keys.steerLeft);
  PressOrRelease(rightButton.Get(), keys.steerRight);
  PressOrRelease(nitroButton.Get(), keys.boost);
  FollowPedals();
}

// The drag follows the pedals, however they are worked (keys, pad, on-screen pedals): the
// driving drag while gas or brake is held, so a stop (a checkpoint's stopping drag) ends as
// soon as the player drives on, whether the pedal was pressed anew or is still held; the
// released drag when they are let go. A stop set meanwhile (by a volume, or as the controls
// are taken away at the mission's end) stays as it was set.
void DriveButtons::FollowPedals() {
  rc::VehicleController* vehicle = PlayerVehicleController();
  rc::Rigidbody* body = PlayerRigidbody();
  if (!vehicle || !body) return;
  const bool held = vehicle->gas > 0.0f || vehicle->brake > 0.0f;
  if (held) {
    body->drag = DriveCustomizations_H::kDragWhileDriving;
  } else if (pedalHeld_ && body->drag == DriveCustomizations_H::kDragWhileDriving) {
    body->drag = DriveCustomizations_H::kDragWhenReleased;
  }
  pedalHeld_ = held;
}

void DriveButtons::Describe(rc::TypeBuilder<DriveButtons>& t) {
  t.Field("raceButton", &DriveButtons::raceButton)
      .Field("brakeButton", &DriveButtons::brakeButton)
      .Field("leftButton", &DriveButtons::leftButton)
      .Field("rightButton", &DriveButtons::rightButton)
      .Field("nitroButton", &DriveButtons::nitroButton);
}
RC_REGISTER_COMPONENT(DriveButtons)

// --- ChangeSuspensionOnEnable -------------------------------------------------------------------

void ChangeSuspensionOnEnable::OnEnable() {
  Invoke("ChangeSuspension", delayTime);
}

// Runs delayTime after OnEnable, which starts it by the name registered in Describe; the two
// strings have to agree.
void ChangeSuspensionOnEnable::ChangeSuspension() {
  if (!me) return;
  me->SetSuspensionSpringForce(rc::Axle::Front, kStiffSpring);
  me->SetSuspensionSpringForce(rc::Axle::Rear, kStiffSpring);
}

void ChangeSuspensionOnEnable::Describe(rc::TypeBuilder<ChangeSuspensionOnEnable>& t) {
  t.Field("delayTime", &ChangeSuspensionOnEnable::delayTime)
      .Field("me", &ChangeSuspensionOnEnable::me)
      .Operation("ChangeSuspension", &ChangeSuspensionOnEnable::ChangeSuspension);
}
RC_REGISTER_COMPONENT(ChangeSuspensionOnEnable)

}  // namespace roadcrew
