/*
 * Moves two child objects in opposite directions while a roller stays in the trigger. Awake picks
 * them by child order, so reordering the children swaps their roles. Flat ends the work for both.
 */
#include "roadworks/descrease_sand.h"

#include "platform/time/clock.h"

namespace roadcrew {

namespace {

void MoveUp(rc::GameObject& object, float dy) {
  rc::Transform& t = object.transform();
  glm::vec3 local = t.LocalPosition();
  local.y += dy;
  t.SetLocalPosition(local);
}

}  // namespace

void DescreaseSand::Awake() {
  rc::Transform& t = transform();
  if (t.ChildCount() > 0) child1 = &t.GetChild(0)->gameObject();
  if (t.ChildCount() > 1) child2 = &t.GetChild(1)->gameObject();
}

bool DescreaseSand::Flat() const {
  // A missing heap counts as flat, so OnTriggerStay returns before it dereferences child1.
  return !child1 || child1->transform().LocalPosition().y <= kHeapFloor;
}

void DescreaseSand::OnTriggerStay(rc::Collider& other) {
  if (!other.CompareTag(kRollerTag) || Flat()) return;
  const int64_t step = rc::Time::Clock().FixedStepCount();
  if (step == lastStep_) return;
  lastStep_ = step;
  const float dt = rc::Time::deltaTime();
  // With a 0.02 s step the heap sinks 0.02 m and the layer rises 0.016 m.
  MoveUp(*child1, -kHeapSpeed * dt);
  if (child2 && child2->transform().LocalPosition().y < kLayerTop) {
    MoveUp(*child2, kLayerSpeed * dt);
  }
}

void DescreaseSand::Describe(rc::TypeBuilder<DescreaseSand>& t) {
  t.Field("child1", &DescreaseSand::child1).Field("child2", &DescreaseSand::child2);
}
RC_REGISTER_COMPONENT(DescreaseSand)

}  // namespace roadcrew
