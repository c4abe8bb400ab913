#pragma once
// TrailerAttachLevel: the trailer levels. The player backs the spawned tractor unit up to a
// parked trailer; in the "AttachTrailer" volume a short cut-scene takes over: the truck is set
// in line in front of the trailer and, after half a second, slid under it in one second (held
// still meanwhile, whatever keys are down); the
// parked trailer gives way to the truck's own (which from then on is pulled on the kingpin,
// TrailerHitch), the chase camera is set for a truck with a trailer and the truck's engine for
// pulling it, and a second later the driving view comes back. Only now is the finish volume
// there: the level cannot be completed before the trailer is coupled.

#include <string>

#include <glm/vec3.hpp>

#include "core/mission_context.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_codec.h"
#include "platform/time/sequence.h"

namespace rc {
class VehicleController;
}

namespace roadcrew {

enum class TrailerType { oilTanker = 0, container = 1 };

class TrailerAttachLevel : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(TrailerAttachLevel, rc::Behaviour)
 public:
  TrailerType trailerType = TrailerType::oilTanker;
  /// The finish volume: inactive until the trailer is coupled.
  rc::Ref<rc::GameObject> missionCompleteTrigger;
  /// The "AttachTrailer" volume.
  rc::Ref<rc::GameObject> attachTrailerTrigger;
  /// Marker: where the truck is set, in line with the trailer, before sliding under it.
  rc::Ref<rc::GameObject> truckPosForTrailerAttachment;
  /// Marker: where the truck stands coupled.
  rc::Ref<rc::GameObject> trailerLerpPos;
  /// Marker: where the cut-scene camera watches from.
  rc::Ref<rc::GameObject> cutsceneCamPos;
  /// The parked trailer standing in the level.
  rc::Ref<rc::GameObject> containerNonDrive;
  /// Guide arrows before and after coupling; either may be unset.
  rc::Ref<rc::GameObject> arrow1;
  rc::Ref<rc::GameObject> arrow2;
  /// What the banner says once the trailer is coupled.
  std::string afterAttachObjective = "Drive towards the refinery!";
  /// The spawned truck and its container model, taken when the level hands the context.
  rc::Ref<rc::GameObject> player;
  rc::Ref<rc::GameObject> driveContainer;

  static constexpr double kAttachDelay = 0.5;         ///< s from the volume to the slide
  static constexpr float kSlideSeconds = 1.0f;        ///< s the truck slides under the trailer
  static constexpr double kAfterAttachDelay = 1.0;    ///< s from the coupling to the driving view
  static constexpr float kObjectiveDelay = 1.5f;      ///< s
  static constexpr float kCameraDistance = 9.7f;      ///< m, the chase camera with a trailer
  static constexpr float kCameraHeight = 2.2f;        ///< m
  static constexpr float kCameraAngle = 5.0f;         ///< degrees
  static constexpr float kRaiseAfterCoupling = 0.1f;  ///< m, the truck's local y

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnMissionContext(MissionContext& context) override;

  void LevelInitialization();
  void OnEnteredAttachTrailerTrigger_();
  void AttachTrailer();
  void AfterTrailerAttached();
  void ChangeDriveCamConfig();
  /// The truck's trailer model the level's type shows, or null.
  rc::GameObject* DriveTrailer() const;

 private:
  rc::Sequence LerpTrailerToAttachmentPoint(rc::Ref<rc::GameObject> objectToMove, glm::vec3 end,
                                            float seconds);
  void Coupled();
  rc::GameObject* PathCurve() const;
  rc::GameObject* StarsExplosion() const;

  rc::Ref<MissionContext> context_;
};

}  // namespace roadcrew

template <>
struct rc::EnumNames<roadcrew::TrailerType> {
  static constexpr std::pair<const char*, roadcrew::TrailerType> values[] = {
      {"oilTanker", roadcrew::TrailerType::oilTanker},
      {"container", roadcrew::TrailerType::container}};
};
