#pragma once
// RoadRollerController: on the road roller. After every update of a frame the
// front drum `rollerGO` takes the world rotation of `rotationReference` (the
// front wheel the vehicle controller rolls and steers), so the one wide drum
// rolls and swivels as the wheels under it do. When the roller drives into its
// start volume ("StartRollerTrigger") the job starts (All): the driving controls
// go while the driving camera swings to the front view, then come back.

#include <glm/gtc/quaternion.hpp>

#include "core/mission_context.h"
#include "platform/scene/component_registry.h"
#include "platform/time/sequence.h"

namespace roadcrew {

class RoadRollerController : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(RoadRollerController, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> rollerGO;
  rc::Ref<rc::GameObject> rotationReference;
  /// The world rotation copied last frame.
  glm::quat newRot{1.0f, 0.0f, 0.0f, 0.0f};

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnMissionContext(MissionContext& context) override;

  void OnEnteredStartRoller();
  rc::Sequence All();

 private:
  rc::Ref<MissionContext> context_;
};

}  // namespace roadcrew
