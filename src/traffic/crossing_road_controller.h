#pragma once
// CrossingRoadController: on something that crosses the road along a path (a group of people,
// a cart, an animal). It halts when its signal turns green and goes on when the signal turns
// red, so it crosses while the road's traffic faces red. A player's vehicle that runs into it is
// knocked sideways and fails the mission; a second hit does nothing more.

#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"
#include "platform/vehicle/path_follower.h"
#include "traffic/signal_controller.h"

namespace roadcrew {

class CrossingRoadController : public rc::Behaviour {
  RC_COMPONENT(CrossingRoadController, rc::Behaviour)
 public:
  rc::Ref<rc::PathFollower> mySplineMove;
  rc::Ref<SignalController> signalController;
  bool start = false;  ///< halted by green
  bool once = false;   ///< the player has run into it

  static constexpr float kKnock = 10000.0f;  ///< N·s along the vehicle's right

  void Update() override;
  void OnCollisionEnter(const rc::Collision& collision) override;
};

}  // namespace roadcrew
