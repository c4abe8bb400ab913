#pragma once
// MissionGoals: where the player is to go next, read from the level's own volumes. A goal is
// a volume whose tag is registered with a goal step (TriggerTag::goal): 1 a gate on the way,
// 2 the work (a pick volume, a stop, a coupling, a fire), 3 the finish. The next goal is the
// nearest volume of the earliest step that is active, has its collider on, and has not been
// driven into on this visit of the level (MissionCollider tells it each entry), so a gate that
// stays armed after it is passed is not pointed at again.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/object/objects.h"

namespace roadcrew {

class MissionGoals {
 public:
  /// The player's vehicle drove into `volume`.
  static void Reached(rc::GameObject& volume);
  /// Whether `volume` was driven into since it was made.
  static bool WasReached(const rc::GameObject& volume);
  /// The next goal seen from `from`, or null when there is none to go to.
  static rc::GameObject* Next(const rc::World& world, const glm::vec3& from);

 private:
  static inline std::vector<rc::Ref<rc::GameObject>> reached_;
};

}  // namespace roadcrew
