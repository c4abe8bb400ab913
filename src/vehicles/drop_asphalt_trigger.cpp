// "DropAsphalt", where the dumper lays its asphalt: the dumper hears it first,
// then the truck stops, and the volume's object goes off.

#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

void EnterDropAsphalt(TriggerEntry& entry) {
  MissionCollider::OnEnteredDropAsphaltTrigger.Raise();
  entry.StopVehicle();
  entry.DeactivateVolume();
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"DropAsphalt", 60, &EnterDropAsphalt, 2});

}  // namespace
}  // namespace roadcrew
