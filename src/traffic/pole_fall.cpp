/*
 * Knocks over tagged props that enter the trigger volume: the prop gets a body if it lacks one, a
 * push scaled by this body's speed, a solid collider and a delayed removal. Without a body of its
 * own, this object pushes with zero power and the prop just falls.
 */
#include "traffic/pole_fall.h"

#include "platform/time/clock.h"

namespace roadcrew {

void PoleFall::Awake() {
  Rb = GetComponent<rc::Rigidbody>();
}

void PoleFall::OnTriggerEnter(rc::Collider& other) {
  rc::GameObject& prop = other.gameObject();
  if (prop.tag() != "MovableProp") return;
  auto* body = prop.GetComponent<rc::Rigidbody>();
  if (!body) body = prop.AddComponent<rc::Rigidbody>();
  const float power = Rb ? glm::length(Rb->velocity()) * kPushPerSpeed : 0.0f;
  // Away from this body, in the prop's own axes (Adforce pushes in those).
  const glm::vec3 away = prop.transform().Position() - transform().Position();
  // `away` is not normalised, so distance scales the push too: at 10 m/s the power is 5000, and 2
  // m away with a 0.02 s frame the force is 200 N.
  Adforce(*body, prop.transform().InverseTransformDirection(away), power);
  col = &other;
  other.isTrigger = false;
  rc::Destroy(&prop, kRemoveAfter);
}

void PoleFall::Adforce(rc::Rigidbody& rb, glm::vec3 direction, float power) {
  rb.useGravity = true;
  rb.constraints = rc::RigidbodyConstraints::None;
  rb.AddRelativeForce(glm::vec3(direction.x, 0.0f, direction.z) * power * rc::Time::deltaTime(),
                      rc::ForceMode::Force);
}

void PoleFall::Describe(rc::TypeBuilder<PoleFall>& t) {
  t.Field("Rb", &PoleFall::Rb).Field("col", &PoleFall::col);
}
RC_REGISTER_COMPONENT(PoleFall)

}  // namespace roadcrew
