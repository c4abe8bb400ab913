#pragma once
// MissionCollider: on every player vehicle, the one place where driving into a
// tagged volume becomes mission progress. It looks the volume's tag up in the
// trigger-tag table (trigger_tags.h), where the feature that owns each tag has
// registered what entering it does: the effect on the vehicle (stop it, slow
// it, push a prop), whether the volume retires, and which mission event is
// raised. Level scripts, tools, the HUD and the fuel gauge listen to those
// events and never read tags themselves. The events stay declared here, where
// every listener finds them.

#include <string>

#include "core/car_components.h"
#include "core/mission_context.h"
#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class MissionCollider : public MissionDispatcher, public MissionContextUser {
  RC_COMPONENT(MissionCollider, MissionDispatcher)
 public:
  rc::Ref<rc::GameObject> player;
  rc::Ref<rc::Rigidbody> playerRb;
  rc::Ref<CarComponents> playerCarComponents;

  static inline rc::StaticEvent OnMissionCompleted{"MissionCollider.OnMissionCompleted"};
  static inline rc::StaticEvent OnMissionFailed{"MissionCollider.OnMissionFailed"};
  static inline rc::StaticEvent OnEnteredAttachTrailerTrigger{
      "MissionCollider.OnEnteredAttachTrailerTrigger"};
  static inline rc::StaticEvent OnEnteredAccidentCarPickTrigger{
      "MissionCollider.OnEnteredAccidentCarPickTrigger"};
  static inline rc::StaticEvent OnEnteredPassengerTrigger{
      "MissionCollider.OnEnteredPassengerTrigger"};
  static inline rc::StaticEvent OnEnteredDropAsphaltTrigger{
      "MissionCollider.OnEnteredDropAsphaltTrigger"};
  static inline rc::StaticEvent OnEnteredStartRollerTrigger{
      "MissionCollider.OnEnteredStartRollerTrigger"};
  static inline rc::StaticEvent OnEnteredCraneCarPickTrigger{
      "MissionCollider.OnEnteredCraneCarPickTrigger"};
  static inline rc::StaticEvent OnEnteredStartFireTruckTrigger{
      "MissionCollider.OnEnteredStartFireTruckTrigger"};
  static inline rc::StaticEvent OnEnteredFirstCheckpoint{
      "MissionCollider.OnEnteredFirstCheckpoint"};
  static inline rc::StaticEvent OnEnteredSecondCheckpoint{
      "MissionCollider.OnEnteredSecondCheckpoint"};
  static inline rc::StaticEvent OnEnteredThirdCheckpoint{
      "MissionCollider.OnEnteredThirdCheckpoint"};
  static inline rc::StaticEvent OnEnteredCheckpoint{"MissionCollider.OnEnteredCheckpoint"};

  void Start() override;
  void OnTriggerEnter(rc::Collider& other) override;
  void OnMissionContext(MissionContext& context) override;

  /// Reads the mission's player vehicle, its rigid body and its CarComponents.
  void GettingPlayerRefs() override;
  /// Frees `rb` (gravity on, no constraints) and pushes it in its own axes by
  /// (direction.x, 0, direction.z) × power × the frame time, as a continuous force.
  void Adforce(rc::Rigidbody& rb, glm::vec3 direction, float power);

  /// Inputs zeroed, the skid sound off, then the vehicle's stopping drag.
  void StopVehicle();
  /// The player's vehicle's rigid-body drag, when it has a body.
  void SetDrag(float drag);
  /// The mission this vehicle plays in (null outside a level).
  MissionContext* Context() const { return context_.Get(); }

 private:
  bool HasVehicleRefs() const;

  rc::Ref<MissionContext> context_;
};

/// Disables the first collider on `volume`'s object (the object stays visible).
void DisableVolume(rc::GameObject& volume);

}  // namespace roadcrew
