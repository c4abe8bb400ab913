#pragma once
// FireTruckWaterTrigger: the volume where the fire truck's water lands. Every
// fire that stays in it sinks a little each physics step; a fire that has sunk
// to `fireDownValue` is switched off and counted, and once every fire of the
// level is counted OnFireExtinguished is raised, once. A fire is a scene object
// whose collider, tagged "Fire", sits on a child: the sinking and switching off
// act on the collider's parent. The fire level hands the volume its settings
// before the water runs.

#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class FireTruckWaterTrigger : public rc::Behaviour {
  RC_COMPONENT(FireTruckWaterTrigger, rc::Behaviour)
 public:
  /// m, the fire's local height at which it counts as out.
  float fireDownValue = 0.0f;
  /// m per second of water contact that a fire sinks.
  float fireDownSpeed = 1.0f;
  /// Fires switched off so far.
  int numOfFireTurnedOff = 0;
  /// The number of fires in the level.
  int numOfTotalFireObjects = 0;

  static inline rc::StaticEvent OnFireExtinguished{"FireTruckWaterTrigger.OnFireExtinguished"};

  void OnTriggerStay(rc::Collider& other) override;

  /// Every fire is out and OnFireExtinguished has been raised.
  bool AllOut() const { return extinguished_; }

 private:
  void Douse(rc::GameObject& fire);

  bool extinguished_ = false;
};

}  // namespace roadcrew
