#pragma once
// SmoothFollow: a camera that follows a target from behind, `distance` metres
// back along the target's heading and `height` metres above it, looking at it.
// Height and heading catch up with the target's at rates set by the two
// dampings (per second; 0 never catches up), so a turning target swings the
// view round smoothly. It runs in LateUpdate, after the target has moved.

#include "platform/object/objects.h"
#include "platform/scene/component_registry.h"

namespace rc {

class SmoothFollow : public Behaviour {
  RC_COMPONENT(SmoothFollow, Behaviour)
 public:
  Ref<GameObject> target;
  float distance = 10.0f;        ///< m behind the target
  float height = 5.0f;           ///< m above the target
  float heightDamping = 2.0f;    ///< 1/s
  float rotationDamping = 3.0f;  ///< 1/s

  void LateUpdate() override;
  /// Puts the camera where it heads for, at once.
  void Snap();

 private:
  void Follow(float heightBlend, float rotationBlend);
};

}  // namespace rc
