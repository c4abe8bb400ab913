// "AttachTrailer", the trailer level's coupling point: the truck halts on its
// drag, the level counts as driven forwards from here on, and the volume
// fires once.

#include "core/level_control.h"
#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

void EnterAttachTrailer(TriggerEntry& entry) {
  MissionCollider::OnEnteredAttachTrailerTrigger.Raise();
  entry.ApplyStoppingDrag();
  LevelControl::reverseLevel = false;
  entry.DisableVolume();
}

[[maybe_unused]] const bool registered =
    TriggerTags::Register({"AttachTrailer", 30, &EnterAttachTrailer, 2});

}  // namespace
}  // namespace roadcrew
