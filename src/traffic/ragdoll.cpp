#include "traffic/ragdoll.h"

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
}
RC_REGISTER_COMPONENT(Ragdoll)

}  // namespace roadcrew
