#pragma once
// DriveCustomizations_H: the few operations mission code uses to freeze,
// silence and re-aim the player's vehicle without knowing the vehicle
// controller. DriveButtons lets the keyboard press the on-screen driving
// buttons and keeps the vehicle's drag in step with the pedals;
// ChangeSuspensionOnEnable stiffens a vehicle shortly after it is enabled.

#include "core/scene_singleton.h"
#include "platform/scene/component_registry.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

class DriveCustomizations_H : public SceneSingleton<DriveCustomizations_H> {
  RC_COMPONENT(DriveCustomizations_H, rc::Behaviour)
 public:
  /// Drags the on-screen gas and brake controls apply while held and released.
  static constexpr float kDragWhileDriving = 0.01f;
  static constexpr float kDragWhenReleased = 2.0f;

  void GasBrakeInputDown();
  void GasBrakeInputUp();
  void AllDriveInputsZero();
  void TurnOffDriveAudio();
  void TurnOnDriveAudio();
  void TurnOffSkidSound();
  void CameraEndingDirection();
};

class DriveButtons : public rc::Behaviour {
  RC_COMPONENT(DriveButtons, rc::Behaviour)
 public:
  rc::Ref<rc::DriveButton> raceButton;
  rc::Ref<rc::DriveButton> brakeButton;
  rc::Ref<rc::DriveButton> leftButton;
  rc::Ref<rc::DriveButton> rightButton;
  rc::Ref<rc::DriveButton> nitroButton;

  static DriveButtons* Instance() { return instance_.Get(); }

  void Start() override;
  void Update() override;

 private:
  void FollowPedals();

  bool pedalHeld_ = false;  // gas or brake was held last frame
  static inline rc::Ref<DriveButtons> instance_;
};

class ChangeSuspensionOnEnable : public rc::Behaviour {
  RC_COMPONENT(ChangeSuspensionOnEnable, rc::Behaviour)
 public:
  static constexpr float kStiffSpring = 4000000.0f;  ///< N/m
  float delayTime = 0.0f;                            ///< seconds after enabling
  rc::Ref<rc::VehicleController> me;

  void OnEnable() override;
  void ChangeSuspension();
};

/// The player's vehicle (GameManager's player) and its parts, or null.
rc::GameObject* PlayerVehicle();
rc::VehicleController* PlayerVehicleController();
rc::Rigidbody* PlayerRigidbody();
/// Sets the drag of the player's vehicle rigid body, when there is one.
void SetPlayerDrag(float drag);

}  // namespace roadcrew
