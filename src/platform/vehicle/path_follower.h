#pragma once
// PathFollower: moves its object through waypoints in order at a speed (scaled time), turning
// to face where it goes. The waypoints are the children of a path object, or a list. It can be
// stopped and started again from where it stood, paused for a time (or held by a pause of 0
// until it is started or resumed), and raises onReachedEnd at the last waypoint of a path that
// does not loop.

#include <vector>

#include "platform/object/objects.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace rc {

class PathFollower : public Behaviour {
  RC_COMPONENT(PathFollower, Behaviour)
 public:
  Ref<GameObject> path;                    ///< its children are the waypoints
  std::vector<Ref<GameObject>> waypoints;  ///< used when `path` is empty
  float speed = 3.0f;                      ///< m/s
  bool loop = false;
  bool startOnEnable = true;  ///< enabling the component starts the walk
  bool faceDirection = true;  ///< turn toward the next waypoint (about the vertical axis)
  float turnSpeed = 360.0f;   ///< degrees per second; 0 turns at once

  StaticEvent onReachedEnd;

  /// A new path (a path object's children); following starts again at its first waypoint.
  void SetPath(GameObject* pathObject);
  void SetWaypoints(const std::vector<Transform*>& points);
  /// Moves on from where the follower stands toward its current waypoint; after the end of a
  /// path that does not loop, from the first waypoint again.
  void StartFollowing();
  /// Stops where it is.
  void Stop();
  /// Holds for `seconds` of scaled time, then goes on by itself; 0 holds until StartFollowing
  /// or Resume.
  void Pause(float seconds);
  void Resume();

  bool IsMoving() const { return moving_ && !paused_; }
  bool IsPaused() const { return paused_; }
  /// Index of the waypoint it is heading for.
  int CurrentWaypoint() const { return target_; }
  int WaypointCount() const;

  void OnEnable() override;
  void Update() override;

 private:
  Transform* Waypoint(int index) const;
  void Arrive();
  void Face(glm::vec3 heading, float dt);

  int target_ = 0;
  bool moving_ = false;
  bool paused_ = false;
  bool finished_ = false;
  float pauseLeft_ = 0.0f;  // s; 0 with paused_ holds until resumed
};

}  // namespace rc
