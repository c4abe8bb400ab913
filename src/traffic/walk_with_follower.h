#pragma once
// WalkWithFollower: beside a path follower that carries people (a group crossing the road),
// it plays "Walking" on every animator below it while the follower moves and "Standing Idle"
// while it stands, so the people do not walk on the spot while they wait.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class WalkWithFollower : public rc::Behaviour {
  RC_COMPONENT(WalkWithFollower, rc::Behaviour)
 public:
  void Update() override;

 private:
  bool walking_ = true;  // the walkers' own default state
};

}  // namespace roadcrew
