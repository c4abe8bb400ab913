#pragma once
// Roller: the road roller's pressing volume, under its drums. Every road
// segment ("AsphaltRoad", roadworks/road_segment.h) it stands on is pressed
// each physics step, down to the pressed height; dust rises from the
// drums while a step presses one. Dust goes off when a segment leaves the
// volume (it comes back at the next pressing step) and when the mission is
// complete. A segment at or below the pressed height is left alone and raises
// no dust. Green route markers the volume enters pop and go. The volume's
// object carries the tag "Roller", which the sand heaps flatten under.

#include <vector>

#include "core/mission_context.h"
#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class Roller : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(Roller, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> dustParticles;
  /// Kept for the level's designers; the roller itself never fills it.
  std::vector<rc::Ref<rc::GameObject>> doneAsphaltObjects;
  /// The dust was switched on, and no segment has left since.
  bool isOnce = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(rc::Collider& other) override;
  void OnTriggerStay(rc::Collider& other) override;
  void OnTriggerExit(rc::Collider& other) override;
  void OnMissionContext(MissionContext& context) override;

  void TurnOffDustParticles();
  /// The driving camera's swing to the front view, the driving controls untouched.
  void LerpCameraToFront();

 private:
  rc::Ref<MissionContext> context_;
};

}  // namespace roadcrew
