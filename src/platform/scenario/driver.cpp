/*
 * Steers a vehicle along a route by injecting key and gamepad events. Each Tick skips the points
 * already passed, then either stops at the last one, continues a timed reverse, or steers and
 * picks a speed while watching for lack of movement. The held keys and stick position are
 * remembered, so only changes are sent as events.
 */
#include "platform/scenario/driver.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_service.h"
#include "platform/vehicle/vehicle_controller.h"

namespace rc {

namespace {
constexpr int32_t kAutopilotPad = 9001;  // an instance id no real pad gets this early
constexpr float kStandstill = 1.5f;      // km/h
constexpr float kGasMargin = 2.0f;       // km/h below the wanted speed before gassing
constexpr float kBrakeMargin = 4.0f;     // km/h above it before braking
constexpr float kStuckTravel = 0.05f;    // m: less than this with the gas held is not moving

// Drops the height, so route distances and radii are measured on the ground plane and slopes do
// not count.
glm::vec2 Flat(const glm::vec3& v) {
  return {v.x, v.z};
}

// Degrees from `forward` to `toTarget` about the vertical axis, positive to the right.
float SignedAngle(const glm::vec3& forward, const glm::vec3& toTarget) {
  // Facing (0, 0, 1) with the target towards (1, 0, 0), cross is 1 and dot is 0, giving +90
  // degrees.
  const float cross = forward.z * toTarget.x - forward.x * toTarget.z;
  const float dot = forward.x * toTarget.x + forward.z * toTarget.z;
  return glm::degrees(std::atan2(cross, dot));
}
}  // namespace

AutoDriver::AutoDriver(DriverTuning tuning) : tuning_(tuning) {}

AutoDriver::~AutoDriver() {
  ReleaseAll();
}

void AutoDriver::SetRoute(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  next_ = 0;
  stillFor_ = 0.0f;
  reversingFor_ = 0.0f;
}

void AutoDriver::SetKey(Key key, bool down) {
  // Any key other than W is tracked as the brake, so this suits only W and S.
  bool& held = key == Key::W ? gas_ : brake_;
  if (held == down) return;
  held = down;
  Input::Inject(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
}

void AutoDriver::SetSteer(float value) {
  if (!padAdded_) {
    Input::Inject(InputEvent::PadAdded(kAutopilotPad));
    padAdded_ = true;
  }
  // Compared with the last value sent, not the last one asked for, so a slow drift still gets
  // through once it adds up to 0.02.
  if (std::abs(value - steer_) < 0.02f) return;
  steer_ = value;
  Input::Inject(InputEvent::PadAxisTo(kAutopilotPad, PadAxis::LeftX, value));
}

void AutoDriver::ReleaseAll() {
  SetKey(Key::W, false);
  SetKey(Key::S, false);
  if (padAdded_) SetSteer(0.0f);
}

// Needs a non-empty route, which Tick checks first. With the next point 3 m away and one 10 m leg
// after it, the result is 13.
float AutoDriver::DistanceLeft(const glm::vec3& from) const {
  float total = glm::distance(Flat(from), Flat(points_[next_]));
  for (size_t i = next_ + 1; i < points_.size(); ++i) {
    total += glm::distance(Flat(points_[i - 1]), Flat(points_[i]));
  }
  return total;
}

DriveState AutoDriver::Tick(const VehicleController& vehicle, float dt) {
  if (points_.empty()) {
    ReleaseAll();
    return DriveState::Arrived;
  }
  const Transform& body = vehicle.transform();
  const glm::vec3 position = body.Position();
  // Several close points can be passed in one tick, but the last is never skipped, so next_ stays
  // a valid index.
  while (next_ + 1 < points_.size() &&
         glm::distance(Flat(position), Flat(points_[next_])) < tuning_.passRadius) {
    ++next_;
  }
  const float speed = vehicle.Speed();
  const float left = DistanceLeft(position);
  const bool last = next_ + 1 == points_.size();
  if (last && left < tuning_.stopRadius) {
    SetKey(Key::W, false);
    SetSteer(0.0f);
    SetKey(Key::S, speed > kStandstill);
    if (std::abs(speed) <= kStandstill) {
      SetKey(Key::S, false);
      return DriveState::Arrived;
    }
    return DriveState::Driving;
  }

  const float angle = SignedAngle(body.Forward(), points_[next_] - position);
  // While backing up, normal steering and the stuck check below are bypassed; the tick that uses
  // up the time also lets go of S.
  if (reversingFor_ > 0.0f) {
    reversingFor_ -= dt;
    SetKey(Key::W, false);
    SetKey(Key::S, true);
    SetSteer(reverseSteer_);
    if (reversingFor_ <= 0.0f) SetKey(Key::S, false);
    return DriveState::Driving;
  }
  SetSteer(std::clamp(angle / tuning_.fullLockAngle, -1.0f, 1.0f));

  float wanted = std::abs(angle) > 45.0f ? tuning_.turnSpeed : tuning_.cruiseSpeed;
  const float stopping = std::max(left - tuning_.stopRadius * 0.5f, 0.0f);
  // Braking distance turned into speed, v = sqrt(2ad), in km/h. By default, 6 m left gives 5 m of
  // stopping room, 5 m/s and so 18 + 3 = 21 km/h. The added 3 exceeds the gas margin, so a vehicle
  // standing just short still gets gas.
  wanted = std::min(wanted, 3.6f * std::sqrt(2.0f * tuning_.deceleration * stopping) + 3.0f);
  SetKey(Key::W, speed < wanted - kGasMargin);
  SetKey(Key::S, speed > wanted + kBrakeMargin && speed > kStandstill);

  // Stuck means not getting anywhere with the gas held: a weak engine that only
  // creeps away is left to creep.
  if (!gas_ || glm::distance(Flat(position), Flat(stuckFrom_)) > kStuckTravel) {
    stuckFrom_ = position;
    stillFor_ = 0.0f;
  } else {
    stillFor_ += dt;
  }
  if (stillFor_ > tuning_.stuckSeconds) {
    stillFor_ = 0.0f;
    reversingFor_ = tuning_.reverseSeconds;
    // Reversing with the wheel away from the target swings the nose towards it: a target on the
    // right gets full left.
    reverseSteer_ = angle > 0.0f ? -1.0f : 1.0f;
    ++recoveries_;
  }
  return DriveState::Driving;
}

}  // namespace rc
