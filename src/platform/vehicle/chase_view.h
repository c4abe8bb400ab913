#pragma once
// ChaseView: how a chase camera frames the object it sits on — the distance behind it, the
// height above it and the pitch, as its template sets them for the object as built — and
// how much farther and higher to stand while the object carries more than it was built
// with (a towed car, a load, a trailer pulled on a body of its own), so the whole of it stays
// in view.

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/objects.h"
#include "platform/scene/component_registry.h"

namespace rc {

class ChaseView : public Behaviour {
  RC_COMPONENT(ChaseView, Behaviour)
 public:
  float distance = 7.5f;  ///< m behind the object
  float height = 2.8f;    ///< m above it
  float angle = 12.0f;    ///< degrees the view is pitched down
  /// Objects pulled behind it that are not its children (a trailer on a body of its own),
  /// framed as if carried.
  std::vector<Ref<GameObject>> towed;

  struct Framing {
    float distance;  ///< m
    float height;    ///< m
    float angle;     ///< degrees
  };
  /// The framing for the object as it is now, grown by what it carries beyond its own
  /// extent when first measured.
  Framing Now();

 private:
  struct Extent {
    float rear = 0.0f;  ///< m the object reaches behind its origin
    float top = 0.0f;   ///< m it reaches above it
  };
  Extent Measure() const;
  void MeasureInto(const GameObject& object, Extent& e) const;

  bool measured_ = false;
  Extent built_;
};

}  // namespace rc
