/*
 * Keeps one static list of the volumes driven into and scans the world for the next goal. Reached
 * fills the list and Next consults it through WasReached.
 */
#include "missions/mission_goals.h"

#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

#include "missions/trigger_tags.h"
#include "platform/object/world.h"
#include "platform/physics/components.h"

namespace roadcrew {

void MissionGoals::Reached(rc::GameObject& volume) {
  // References to destroyed objects are dropped first, so the static list does not pile up dead
  // entries from one level to the next.
  std::erase_if(reached_, [](const rc::Ref<rc::GameObject>& kept) { return !kept; });
  if (!WasReached(volume)) reached_.emplace_back(&volume);
}

bool MissionGoals::WasReached(const rc::GameObject& volume) {
  return std::any_of(reached_.begin(), reached_.end(),
                     [&](const rc::Ref<rc::GameObject>& kept) { return kept.Get() == &volume; });
}

namespace {

bool Open(const rc::GameObject& volume) {
  if (!volume.activeInHierarchy()) return false;
  const auto* collider = volume.GetComponent<rc::Collider>();
  return collider && collider->enabled();
}

}  // namespace

rc::GameObject* MissionGoals::Next(const rc::World& world, const glm::vec3& from) {
  rc::GameObject* best = nullptr;
  int bestStep = std::numeric_limits<int>::max();
  float bestDistance = std::numeric_limits<float>::max();
  for (const TriggerTag& tag : TriggerTags::Goals()) {
    // Goals arrive sorted by step: once an open step 1 volume is found, tags of steps 2 and 3 are
    // skipped.
    if (tag.goal > bestStep) continue;
    for (rc::GameObject* volume : world.FindGameObjectsWithTag(tag.tag)) {
      if (!Open(*volume) || WasReached(*volume)) continue;
      const float distance = glm::distance(volume->transform().Position(), from);
      // Distance decides only within a step: at step 2, a volume 40 m away replaces one 60 m away.
      if (tag.goal < bestStep || distance < bestDistance) {
        best = volume;
        bestStep = tag.goal;
        bestDistance = distance;
      }
    }
  }
  return best;
}

}  // namespace roadcrew
