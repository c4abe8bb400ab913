#include "vehicles/fire_truck_water_trigger.h"

#include "platform/time/clock.h"

namespace roadcrew {

namespace {
constexpr const char* kFireTag = "Fire";
}

void FireTruckWaterTrigger::OnTriggerStay(rc::Collider& other) {
  if (other.CompareTag(kFireTag)) {
    if (rc::Transform* parent = other.transform().Parent()) Douse(parent->gameObject());
  }
  // The level listens once: a jet still playing on the ground after the last fire went
  // out must not start its next step again.
  if (extinguished_ || numOfFireTurnedOff != numOfTotalFireObjects) return;
  extinguished_ = true;
  OnFireExtinguished.Raise();
}

void FireTruckWaterTrigger::Douse(rc::GameObject& fire) {
  if (!fire.activeSelf()) return;
  rc::Transform& t = fire.transform();
  glm::vec3 local = t.LocalPosition();
  if (local.y <= fireDownValue) return;
  local.y -= rc::Time::deltaTime() * fireDownSpeed;
  t.SetLocalPosition(local);
  if (local.y > fireDownValue) return;
  fire.SetActive(false);
  ++numOfFireTurnedOff;
}

void FireTruckWaterTrigger::Describe(rc::TypeBuilder<FireTruckWaterTrigger>& t) {
  using W = FireTruckWaterTrigger;
  t.Field("fireDownValue", &W::fireDownValue)
      .Field("fireDownSpeed", &W::fireDownSpeed)
      .Field("numOfFireTurnedOff", &W::numOfFireTurnedOff)
      .Field("numOfTotalFireObjects", &W::numOfTotalFireObjects);
}
RC_REGISTER_COMPONENT(FireTruckWaterTrigger)

}  // namespace roadcrew
