#pragma once
// GreenMarker: a green ground marker ("GreenParticles") along a laying or pressing line. When
// a work vehicle's volume reaches it, it pops: it swells by 5 cm on each axis over half a
// second, easing in, then shrinks to nothing in a fifth of a second and goes off. Its
// colliders go off as the pop starts, so a marker pops once however often it is touched.
// The dumper's and the roller's volumes start it through PopGreenMarker, which gives any
// tagged object the component if its template did not.

#include "platform/scene/component_registry.h"
#include "platform/time/sequence.h"

namespace roadcrew {

class GreenMarker : public rc::Behaviour {
  RC_COMPONENT(GreenMarker, rc::Behaviour)
 public:
  static constexpr const char* kTag = "GreenParticles";
  static constexpr float kSwell = 0.05f;  ///< m added on each axis
  static constexpr float kSwellSeconds = 0.5f;
  static constexpr float kShrinkSeconds = 0.2f;

  /// Starts the pop; a marker already popping, or gone, is left alone.
  void Pop();
  bool Popping() const { return popping_; }

 private:
  rc::Sequence TurnOffGreen();

  bool popping_ = false;
};

/// Pops `marker` when it carries the marker tag; returns whether it did.
bool PopGreenMarker(rc::GameObject& marker);

}  // namespace roadcrew
