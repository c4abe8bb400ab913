/*
 * Edits the physics parts below a character's root in bulk. The three operations gather their
 * targets through Below, which skips the root's own components, so a body or collider on the root
 * keeps its settings. Each logs a line when done, even if it found nothing to change.
 */
#include "traffic/ragdoll_remover.h"

#include <spdlog/spdlog.h>

#include <vector>

#include "platform/physics/components.h"

namespace roadcrew {

namespace {

// Every T below `root`, inactive objects too, but none on the root object itself.
template <class T>
std::vector<T*> Below(rc::GameObject& root) {
  std::vector<T*> found;
  for (T* c : root.GetComponentsInChildren<T>(true)) {
    if (&c->gameObject() != &root) found.push_back(c);
  }
  return found;
}

template <class T>
void DestroyAllBelow(rc::GameObject& root) {
  // Below has finished its list before the first component is destroyed, so the search does not
  // run over a hierarchy that is changing.
  for (T* c : Below<T>(root)) rc::DestroyImmediate(c);
}

}  // namespace

void RagdollRemover::RemoveMyRagdoll() {
  DestroyAllBelow<rc::BoxCollider>(gameObject());
  DestroyAllBelow<rc::SphereCollider>(gameObject());
  DestroyAllBelow<rc::CapsuleCollider>(gameObject());
  // Joints go before the rigid bodies they connect, so that no joint is left without its body.
  // Colliders of other kinds than the three above stay.
  DestroyAllBelow<rc::CharacterJoint>(gameObject());
  DestroyAllBelow<rc::Rigidbody>(gameObject());
  spdlog::info("Removed");
}

void RagdollRemover::ChangeRBDrag() {
  for (rc::Rigidbody* body : Below<rc::Rigidbody>(gameObject())) {
    // `rbDrag` is an integer, so drag can be set in whole steps only.
    body->drag = static_cast<float>(rbDrag);
  }
  spdlog::info("Rigidbody Drag updated to {}", rbDrag);
}

void RagdollRemover::ChangeToInterpolate() {
  for (rc::Rigidbody* body : Below<rc::Rigidbody>(gameObject())) {
    body->interpolation = rc::RigidbodyInterpolation::Interpolate;
  }
  spdlog::info("Interpolation Done");
}

void RagdollRemover::Describe(rc::TypeBuilder<RagdollRemover>& t) {
  t.Field("rbDrag", &RagdollRemover::rbDrag)
      .Operation("RemoveMyRagdoll", &RagdollRemover::RemoveMyRagdoll)
      .Operation("ChangeRBDrag", &RagdollRemover::ChangeRBDrag)
      .Operation("ChangeToInterpolate", &RagdollRemover::ChangeToInterpolate);
}
RC_REGISTER_COMPONENT(RagdollRemover)

}  // namespace roadcrew
