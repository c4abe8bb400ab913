/*
 * Switches a character from animation to physics, once. Update watches the animator and calls
 * GoLimp when it is off; GoLimp can also be called directly, and `limp_` makes later calls do
 * nothing. With no animator at all, the first Update lets the character fall.
 */
#include "traffic/ragdoll.h"

#include "platform/scenario/probes.h"

namespace roadcrew {

std::vector<rc::Rigidbody*> Ragdoll::Parts() const {
  std::vector<rc::Rigidbody*> parts;
  for (rc::Rigidbody* body : gameObject().GetComponentsInChildren<rc::Rigidbody>(true)) {
    if (&body->gameObject() != &gameObject()) parts.push_back(body);
  }
  return parts;
}

void Ragdoll::Awake() {
  if (!animator) animator = GetComponent<rc::Animator>();
}

void Ragdoll::Update() {
  if (!limp_ && !(animator && animator->enabled())) GoLimp();
}

void Ragdoll::GoLimp() {
  if (limp_) return;
  limp_ = true;
  // Parts returns a finished list, so moving the parts to new parents does not disturb the loop.
  // Keeping world positions holds the pose the animation left.
  for (rc::Rigidbody* part : Parts()) {
    part->transform().SetParent(&transform(), /*worldPositionStays=*/true);
    for (rc::Collider* collider : part->gameObject().GetComponents<rc::Collider>()) {
      collider->SetEnabled(true);
    }
    part->isKinematic = false;
  }
}

void Ragdoll::Describe(rc::TypeBuilder<Ragdoll>& t) {
  t.Field("animator", &Ragdoll::animator).Operation("GoLimp", &Ragdoll::GoLimp);
  // What scenarios read to tell that a pedestrian fell.
  rc::Probes::Register("Ragdoll.limp", [](rc::GameObject& go) -> std::optional<rc::ProbeValue> {
    // An object without a Ragdoll gives no value, which differs from 0, a character still
    // standing.
    auto* ragdoll = go.GetComponent<Ragdoll>();
    if (!ragdoll) return std::nullopt;
    return rc::ProbeValue{ragdoll->IsLimp() ? 1.0 : 0.0, {}};
  });
}
RC_REGISTER_COMPONENT(Ragdoll)

}  // namespace roadcrew
