#pragma once
// TrafficCarCollider: on a traffic car beside its path follower. The car's trigger volume
// decides what it meets:
// - the player's vehicle ("Player"): the car stops where it is for good and its wheels stop
//   turning; once it has stood `clearAfter` seconds and the player has driven `clearDistance`
//   metres off, it is cleared from the street (deactivated), so it is no wall in a junction
//   and the queue behind it drives on;
// - a signal's check volume ("SignalCheckTrigger") facing the way the car drives, while
//   `signal_` shows green: the car waits there with its wheels still until the green is over.
//   A car that arrives in the last second of green ("00") waits for the next colour rather
//   than for good. A car entering on yellow or red, or at an angle, drives on.

#include <vector>

#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"
#include "traffic/rotate_tyres.h"
#include "traffic/signal_controller.h"

namespace roadcrew {

class TrafficCarCollider : public rc::Behaviour {
  RC_COMPONENT(TrafficCarCollider, rc::Behaviour)
 public:
  rc::Ref<SignalController> signal_;
  float clearAfter = 6.0f;      ///< s a touched car stands at the least before it is cleared
  float clearDistance = 12.0f;  ///< m the player is off, centre to centre, when it is cleared

  /// Cosine of the widest angle between the car and a check volume that still counts as driving
  /// the way the volume faces.
  static constexpr float kFacingCosine = 0.99f;

  void OnTriggerEnter(rc::Collider& other) override;

  bool StoppedForGood() const { return stoppedForGood_; }

 private:
  using Wheels = std::vector<rc::Ref<RotateTyres>>;

  void StopForGood(rc::GameObject& player);
  rc::Sequence ClearWhenLeft(rc::Ref<rc::GameObject> player);
  void WaitAtSignal(const rc::Transform& volume);
  Wheels HoldWheels();
  rc::Sequence WheelsBackAfter(Wheels wheels, int seconds);
  rc::Sequence GoOnAtNextColour(Wheels wheels);

  bool stoppedForGood_ = false;
};

}  // namespace roadcrew
