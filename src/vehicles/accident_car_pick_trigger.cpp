// "AccidentCarPick", the tow truck's pick volume beside the wreck: the truck
// stops, the volume fires once, and the tow rig offers its aiming controls.

#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

void EnterPickVolume(TriggerEntry& entry) {
  entry.StopVehicle();
  entry.DisableVolume();
  MissionCollider::OnEnteredAccidentCarPickTrigger.Raise();
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"AccidentCarPick", 40, &EnterPickVolume, 2});

}  // namespace
}  // namespace roadcrew
