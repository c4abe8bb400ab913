#pragma once
// ParkThenCompleteLevel: the two-leg parking levels. The player reaches a
// first checkpoint, then the green area that the checkpoint opens; three
// seconds after the start the player's engine torque is set to 20 N·m, the
// gentle pull these parking levels are tuned for, whatever the vehicle's own.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class ParkThenCompleteLevel : public rc::Behaviour {
  RC_COMPONENT(ParkThenCompleteLevel, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> arrow1;
  rc::Ref<rc::GameObject> arrow2;
  rc::Ref<rc::GameObject> endpoint;

  static constexpr float kParkingTorque = 20.0f;  ///< N·m

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void ChangePlayerTorque();
  void OnFirstCheckpoint();
};

}  // namespace roadcrew
