// "Checkpoint": the vehicle stops at every checkpoint, and the first, second and
// third checkpoints of a level raise their own events in turn. The volume stays
// armed, so driving into it again counts as the next checkpoint.

#include "core/level_control.h"
#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

// From the fourth checkpoint of a level on only OnEnteredCheckpoint fires, and
// the counter stays where it is.
void CountCheckpoint() {
  switch (LevelControl::checkpointCounter) {
    case 1:
      MissionCollider::OnEnteredFirstCheckpoint.Raise();
      break;
    case 2:
      MissionCollider::OnEnteredSecondCheckpoint.Raise();
      break;
    case 3:
      MissionCollider::OnEnteredThirdCheckpoint.Raise();
      break;
    default:
      return;
  }
  ++LevelControl::checkpointCounter;
}

void EnterCheckpoint(TriggerEntry& entry) {
  MissionCollider::OnEnteredCheckpoint.Raise();
  entry.StopVehicle();
  CountCheckpoint();
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"Checkpoint", 100, &EnterCheckpoint, 1});

}  // namespace
}  // namespace roadcrew
