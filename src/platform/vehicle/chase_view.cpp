#include "platform/vehicle/chase_view.h"

#include <algorithm>

#include "platform/physics/components.h"

namespace rc {

namespace {
// Of what the object carries beyond its own extent, how much the camera backs off per metre
// it reaches farther behind, and rises per metre it reaches higher or farther behind.
constexpr float kBackPerRear = 1.0f;
constexpr float kUpPerTop = 0.8f;
constexpr float kUpPerRear = 0.35f;
}  // namespace

void ChaseView::Describe(TypeBuilder<ChaseView>& t) {
  t.Field("distance", &ChaseView::distance)
      .Field("height", &ChaseView::height)
      .Field("angle", &ChaseView::angle);
}
RC_REGISTER_COMPONENT(ChaseView)

// The solid boxes on the object and below it, and on what it tows, in the object's own
// frame: the same however the object stands or turns.
ChaseView::Extent ChaseView::Measure() const {
  Extent e;
  MeasureInto(gameObject(), e);
  for (const Ref<GameObject>& object : towed) {
    if (object && object->activeInHierarchy()) MeasureInto(*object, e);
  }
  return e;
}

void ChaseView::MeasureInto(const GameObject& object, Extent& e) const {
  const Transform& frame = transform();
  for (const BoxCollider* c : object.GetComponentsInChildren<BoxCollider>()) {
    if (c->isTrigger || !c->enabled()) continue;
    const Transform& own = c->transform();
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 sign{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
      const glm::vec3 local =
          frame.InverseTransformPoint(own.TransformPoint(c->center + sign * c->size));
      e.rear = std::max(e.rear, -local.z);
      e.top = std::max(e.top, local.y);
    }
  }
}

ChaseView::Framing ChaseView::Now() {
  const Extent now = Measure();
  if (!measured_) {
    built_ = now;
    measured_ = true;
  }
  const float rear = std::max(0.0f, now.rear - built_.rear);
  const float top = std::max(0.0f, now.top - built_.top);
  return {distance + kBackPerRear * rear, height + kUpPerTop * top + kUpPerRear * rear, angle};
}

}  // namespace rc
