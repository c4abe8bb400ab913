/*
 * Walks an object along waypoints by spending a distance budget each frame. Update works off any
 * pause, then moves toward the current waypoint, and Arrive picks the next one, wraps around or
 * ends the walk. Moving, paused and finished are separate flags, so a pause keeps the walk alive
 * and a restart can tell a stopped walk from a completed one.
 */
#include "platform/vehicle/path_follower.h"

#include <algorithm>
#include <cmath>

namespace rc {

void PathFollower::Describe(TypeBuilder<PathFollower>& t) {
  t.Field("path", &PathFollower::path)
      .Field("waypoints", &PathFollower::waypoints)
      .Field("speed", &PathFollower::speed)
      .Field("loop", &PathFollower::loop)
      .Field("startOnEnable", &PathFollower::startOnEnable)
      .Field("faceDirection", &PathFollower::faceDirection)
      .Field("turnSpeed", &PathFollower::turnSpeed)
      .Operation("StartFollowing", &PathFollower::StartFollowing)
      .Operation("Stop", &PathFollower::Stop)
      .Operation("Resume", &PathFollower::Resume);
}
RC_REGISTER_COMPONENT(PathFollower)

int PathFollower::WaypointCount() const {
  // A path object wins over the list, even when it has no children.
  if (const GameObject* p = path.Get()) return p->transform().ChildCount();
  return static_cast<int>(waypoints.size());
}

Transform* PathFollower::Waypoint(int index) const {
  if (const GameObject* p = path.Get()) return p->transform().GetChild(index);
  if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
  GameObject* go = waypoints[static_cast<size_t>(index)].Get();
  return go ? &go->transform() : nullptr;
}

void PathFollower::SetPath(GameObject* pathObject) {
  path = pathObject;
  // Only the progress is reset: a moving follower heads for the new first waypoint, while a
  // stopped or finished one waits for StartFollowing.
  target_ = 0;
  finished_ = false;
}

void PathFollower::SetWaypoints(const std::vector<Transform*>& points) {
  // Must be cleared, since a set path would hide the list.
  path = nullptr;
  waypoints.clear();
  for (Transform* t : points) waypoints.emplace_back(t ? &t->gameObject() : nullptr);
  target_ = 0;
  finished_ = false;
}

void PathFollower::StartFollowing() {
  // Only a completed walk rewinds; after Stop the current waypoint is kept.
  if (finished_) {
    target_ = 0;
    finished_ = false;
  }
  moving_ = true;
  paused_ = false;
}

void PathFollower::Stop() {
  moving_ = false;
  paused_ = false;
}

void PathFollower::Pause(float seconds) {
  paused_ = true;
  // Negative times count as 0, the open-ended hold. The moving flag is left alone, so Resume can
  // carry on.
  pauseLeft_ = std::max(seconds, 0.0f);
}

void PathFollower::Resume() {
  paused_ = false;
}

void PathFollower::OnEnable() {
  // With no waypoints yet nothing starts, so a path supplied later needs its own StartFollowing.
  if (startOnEnable && WaypointCount() > 0) StartFollowing();
}

void PathFollower::Arrive() {
  if (target_ + 1 < WaypointCount()) {
    ++target_;
    return;
  }
  if (loop) {
    target_ = 0;
    return;
  }
  moving_ = false;
  // Flags are settled before the event, so a handler calling StartFollowing restarts from the
  // first waypoint.
  finished_ = true;
  onReachedEnd.Raise();
}

void PathFollower::Face(glm::vec3 heading, float dt) {
  heading.y = 0.0f;
  // A waypoint straight above or below gives no direction, and normalizing a zero vector would
  // yield invalid numbers.
  if (glm::length(heading) < 1e-5f) return;
  // quatLookAt aims the local -z axis, so the heading is negated to make +z face the way ahead.
  const glm::quat goal = glm::quatLookAt(-glm::normalize(heading), glm::vec3(0, 1, 0));
  const glm::quat now = transform().Rotation();
  if (turnSpeed <= 0.0f) {
    transform().SetRotation(goal);
    return;
  }
  const float angle = glm::degrees(glm::angle(glm::inverse(now) * goal));
  // The share of the remaining turn allowed this frame: 360 degrees per second over 0.02 s is 7.2
  // degrees, or 0.08 of a 90 degree turn. The tiny-angle case avoids dividing by zero.
  const float t = angle <= 1e-3f ? 1.0f : std::min(1.0f, turnSpeed * dt / angle);
  transform().SetRotation(glm::slerp(now, goal, t));
}

void PathFollower::Update() {
  if (!moving_) return;
  const float dt = Time::deltaTime();
  if (paused_) {
    // Tested before the countdown, because a timed pause that runs out clears paused_ in the same
    // frame and so never looks like a hold.
    if (pauseLeft_ <= 0.0f) return;  // held until resumed
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0.0f) return;
    paused_ = false;
  }
  float budget = std::max(speed, 0.0f) * dt;  // m to travel this frame
  // Several waypoints may be passed in one frame; a loop of coincident points is cut short.
  for (int guard = 0; budget > 0.0f && moving_ && guard <= WaypointCount(); ++guard) {
    Transform* next = Waypoint(target_);
    // A lost waypoint stops the walk without finishing it, so StartFollowing tries the same index
    // again.
    if (!next) {
      moving_ = false;
      return;
    }
    const glm::vec3 here = transform().Position();
    const glm::vec3 to = next->Position() - here;
    const float gap = glm::length(to);
    if (faceDirection) Face(to, dt);
    if (gap > budget) {
      // Covers just the budget: 0.05 m of a 0.2 m gap is a quarter of the way.
      transform().SetPosition(here + to * (budget / gap));
      return;
    }
    transform().SetPosition(next->Position());
    // The rest carries over, so corners cost no time: with 0.06 m to spend and a waypoint 0.02 m
    // ahead, 0.04 m goes to the next leg.
    budget -= gap;
    Arrive();
  }
}

}  // namespace rc
