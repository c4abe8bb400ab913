/*
 * Halts and restarts a path follower as its signal changes, and turns the first collision with the
 * player into a failed mission. Update polls the signal and uses `start` to act on changes alone;
 * OnCollisionEnter uses `once` to act a single time.
 */
#include "traffic/crossing_road_controller.h"

#include "core/hud.h"
#include "platform/scenario/probes.h"

namespace roadcrew {

namespace {

// The player's vehicle, hit by any of its colliders (a child collider carries no tag of its own).
bool IsPlayer(const rc::Collision& collision) {
  if (collision.gameObject && collision.gameObject->tag() == "Player") return true;
  return collision.rigidbody && collision.rigidbody->gameObject().tag() == "Player";
}

// Finds the nearest body from `object` upwards, itself included, since the collider that was hit
// may sit on a child of the vehicle. Returns null when there is none.
rc::Rigidbody* BodyAbove(rc::GameObject& object) {
  for (rc::Transform* t = &object.transform(); t; t = t->Parent()) {
    if (auto* body = t->gameObject().GetComponent<rc::Rigidbody>()) return body;
  }
  return nullptr;
}

}  // namespace

void CrossingRoadController::Update() {
  if (!signalController || !mySplineMove) return;
  // `start` means halted, so Stop and StartFollowing are called once per change rather than every
  // frame. While the signal is neither green nor red, the last state holds.
  if (signalController->isGreen && !start) {
    mySplineMove->Stop();
    start = true;
  } else if (signalController->isRed && start) {
    mySplineMove->StartFollowing();
    start = false;
  }
}

void CrossingRoadController::OnCollisionEnter(const rc::Collision& collision) {
  if (once || !IsPlayer(collision)) return;
  if (mySplineMove) mySplineMove->Stop();
  if (rc::Rigidbody* body = BodyAbove(*collision.gameObject)) {
    // As an impulse, the knock changes speed by `kKnock` / mass: 5 m/s for a body of 2000 kg, 0.5
    // m/s for one of 20000 kg.
    body->AddForce(collision.gameObject->transform().Right() * kKnock, rc::ForceMode::Impulse);
  }
  if (Hud* hud = FindHud()) hud->MissionFailed();
  once = true;
}

void CrossingRoadController::Describe(rc::TypeBuilder<CrossingRoadController>& t) {
  t.Field("mySplineMove", &CrossingRoadController::mySplineMove)
      .Field("signalController", &CrossingRoadController::signalController);
  // What scenarios read to tell that the player ran into it.
  rc::Probes::RegisterNumber("CrossingRoadController.once", &CrossingRoadController::once);
}
RC_REGISTER_COMPONENT(CrossingRoadController)

}  // namespace roadcrew
