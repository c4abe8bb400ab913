#pragma once
// RotateTyres: spins a traffic car's wheel about its own axes every frame, `speed` degrees per
// second about each axis whose flag is set (Forward turns positively, Reverse negatively; set
// flags add up in their declared order). The traffic car disables them while it waits at a signal
// and removes them when it stops for good.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class RotateTyres : public rc::Behaviour {
  RC_COMPONENT(RotateTyres, rc::Behaviour)
 public:
  float speed = 360.0f;  ///< degrees per second
  bool ForwardX = false;
  bool ForwardY = false;
  bool ForwardZ = false;
  bool ReverseX = false;
  bool ReverseY = false;
  bool ReverseZ = false;

  void Update() override;
};

}  // namespace roadcrew
