// "CraneCarPickTrigger", the crane truck's working spot in the train-and-crane
// level: the truck stops and the crane work starts. The volume stays armed
// until its marker vanishes.

#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

void EnterCraneSpot(TriggerEntry& entry) {
  entry.StopVehicle();
  MissionCollider::OnEnteredCraneCarPickTrigger.Raise();
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"CraneCarPickTrigger", 80, &EnterCraneSpot, 2});

}  // namespace
}  // namespace roadcrew
