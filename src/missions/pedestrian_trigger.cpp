// "NPCRagdoll": a pedestrian hit by the player's vehicle falls (its animator
// and its walk stop) and the mission fails at once; every hit plays the failure again,
// which analytics hears of once.

#include "core/hud.h"
#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"
#include "platform/animation/animator.h"
#include "platform/vehicle/path_follower.h"

namespace roadcrew {
namespace {

void EnterPedestrian(TriggerEntry& entry) {
  rc::GameObject& character = entry.volume;
  if (auto* animator = character.GetComponent<rc::Animator>()) animator->SetEnabled(false);
  if (auto* follower = character.GetComponent<rc::PathFollower>()) {
    follower->Stop();
    rc::Destroy(follower);
  }
  MissionContext* context = entry.dispatcher.Context();
  if (Hud* hud = context ? context->hud() : nullptr) hud->MissionFailed();
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"NPCRagdoll", 120, &EnterPedestrian});

}  // namespace
}  // namespace roadcrew
