/*
 * Flies the water from this object's position along its forward axis and puts two objects where
 * the flight ends. OnEnable and LateUpdate both go through ShowWhereItLands, which gives FollowArc
 * the segment test HitSolid and stores the result in landing_ for LandingPoint and Landed to read.
 * Disabling hides both objects but leaves landing_ at its last value.
 */
#include "vehicles/water_jet.h"

#include "platform/physics/components.h"
#include "platform/physics/physics_service.h"

namespace roadcrew {

namespace {
void Show(const rc::Ref<rc::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void WaterJet::OnEnable() {
  Show(volume, true);
  Show(splash, true);
  // Placed at once, so the volume does not wait for LateUpdate where the last stream left it.
  ShowWhereItLands();
}

void WaterJet::OnDisable() {
  Show(volume, false);
  Show(splash, false);
}

void WaterJet::LateUpdate() {
  ShowWhereItLands();
}

void WaterJet::ShowWhereItLands() {
  const rc::Transform& tip = transform();
  const rc::Rigidbody* truck = gameObject().GetComponentInParent<rc::Rigidbody>();
  landing_ = FollowArc(tip.Position(), tip.Forward() * speed, rc::Physics::gravity(), flightStep,
                       maxFlight, [truck](glm::vec3 from, glm::vec3 to, glm::vec3& point) {
                         return HitSolid(from, to, truck, point);
                       });
  if (volume) volume->transform().SetPosition(landing_.point);
  if (splash) {
    splash->transform().SetPosition(landing_.point);
    // With nothing hit the volume still goes to the arc's end, but the splash is hidden.
    splash->SetActive(landing_.landed);
  }
}

// Water passes through trigger volumes and the truck itself; anything else stops it.
bool WaterJet::HitSolid(glm::vec3 from, glm::vec3 to, const rc::Rigidbody* truck,
                        glm::vec3& point) {
  const glm::vec3 along = to - from;
  const float length = glm::length(along);
  // A zero length would divide by zero in the direction below.
  if (length <= 0.0f) return false;
  for (const rc::RaycastHit& hit : rc::Physics::RaycastAll(from, along / length, length)) {
    if (!hit.collider || hit.collider->isTrigger) continue;
    if (truck && hit.rigidbody == truck) continue;
    point = hit.point;
    return true;
  }
  return false;
}

void WaterJet::Describe(rc::TypeBuilder<WaterJet>& t) {
  using W = WaterJet;
  t.Field("volume", &W::volume)
      .Field("splash", &W::splash)
      .Field("speed", &W::speed)
      .Field("flightStep", &W::flightStep)
      .Field("maxFlight", &W::maxFlight);
}
RC_REGISTER_COMPONENT(WaterJet)

}  // namespace roadcrew
