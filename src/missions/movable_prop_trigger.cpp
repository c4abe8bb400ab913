// "MovableProp": a loose prop the vehicle drives into is knocked away from it,
// as hard as the vehicle was going, and becomes solid.

#include "core/level_progress.h"
#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

constexpr float kPropPushPerSpeed = 500.0f;  ///< newtons per m/s of the vehicle's speed

void EnterMovableProp(TriggerEntry& entry) {
  rc::GameObject& prop = entry.volume;
  MissionCollider& vehicle = entry.dispatcher;
  auto* body = prop.GetComponent<rc::Rigidbody>();
  if (!body) body = prop.AddComponent<rc::Rigidbody>();
  body->interpolation = rc::RigidbodyInterpolation::Interpolate;
  const float speed = vehicle.playerRb ? glm::length(vehicle.playerRb->velocity()) : 0.0f;
  // Away from the vehicle, in the prop's own axes (Adforce pushes in those).
  const glm::vec3 away = prop.transform().Position() - vehicle.transform().Position();
  vehicle.Adforce(*body, prop.transform().InverseTransformDirection(away),
                  speed * kPropPushPerSpeed);
  if (auto* collider = prop.GetComponent<rc::Collider>()) collider->isTrigger = false;
  ++LevelRun::Current().knocks;
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"MovableProp", 130, &EnterMovableProp});

}  // namespace
}  // namespace roadcrew
