#pragma once
// ParkThenCompleteLevel: the two-leg parking levels. The player reaches a
// first checkpoint, then the green area that the checkpoint opens; three
// seconds after the start the player's engine torque is set to 20 N·m, the
// gentle pull these parking levels are tuned for, whatever the vehicle's own.

#include "core/mission_context.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class ParkThenCompleteLevel : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(ParkThenCompleteLevel, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> arrow1;
  rc::Ref<rc::GameObject> arrow2;
  rc::Ref<rc::GameObject> endpoint;

  static constexpr float kParkingTorque = 20.0f;  ///< N·m

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnMissionContext(MissionContext& context) override;

  void ChangePlayerTorque();
  void OnFirstCheckpoint();

 private:
  rc::Ref<MissionContext> context_;
};

}  // namespace roadcrew
