#pragma once
// TrafficSpacing: beside a TrafficController, it keeps each of the controller's cars at least
// `gap` metres behind the car ahead of it in its lane. A car that closes up holds its speed at
// nought until the way is clear, so a queue forms behind a car waiting at a signal (or one the
// player stopped for good, until it is cleared from the street) instead of the cars driving
// through each other. Waiting and pauses of the path followers are left to the signal.

#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/vehicle/path_follower.h"

namespace roadcrew {

class TrafficSpacing : public rc::Behaviour {
  RC_COMPONENT(TrafficSpacing, rc::Behaviour)
 public:
  float gap = 7.0f;        ///< m from centre to centre, along the lane
  float laneWidth = 2.0f;  ///< m either side of a car's line that counts as its lane

  void Start() override;
  void Update() override;

 private:
  struct Car {
    rc::Ref<rc::PathFollower> follower;
    float cruise = 0.0f;  ///< m/s, the follower's own speed
  };
  bool Blocked(const rc::Transform& car) const;

  std::vector<Car> cars_;
};

}  // namespace roadcrew
