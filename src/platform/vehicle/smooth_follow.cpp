/*
 * Places a camera behind a target from the two blend fractions handed to Follow, which LateUpdate
 * scales by frame time and Snap sets to 1. No heading is stored between frames: it is read back
 * from where the camera stands, so moving the camera from elsewhere changes where the next swing
 * starts.
 */
#include "platform/vehicle/smooth_follow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/time/clock.h"

namespace rc {

namespace {
// Moves angle `from` toward `to` (degrees) the short way round by the fraction `t`.
float LerpAngle(float from, float to, float t) {
  float delta = std::fmod(to - from, 360.0f);
  // From 350 to 10 the raw difference is -340, which becomes +20; the result may pass 360, which
  // sine and cosine accept.
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return from + delta * std::clamp(t, 0.0f, 1.0f);
}

// The heading of a direction in degrees about y, 0 along +z.
float Heading(const glm::vec3& forward) {
  return glm::degrees(std::atan2(forward.x, forward.z));
}
}  // namespace

void SmoothFollow::LateUpdate() {
  const float dt = Time::deltaTime();
  // At the default 2 per second, a 0.02 s frame closes 0.04 of the height gap.
  Follow(heightDamping * dt, rotationDamping * dt);
}

void SmoothFollow::Snap() {
  Follow(1.0f, 1.0f);
}

void SmoothFollow::Follow(float heightBlend, float rotationBlend) {
  if (!target) return;
  Transform& self = transform();
  const Transform& followed = target->transform();
  const glm::vec3 goal = followed.Position();
  const glm::vec3 behind = self.Position() - goal;
  const float current = Heading(glm::vec3(-behind.x, 0.0f, -behind.z));
  const float heading = LerpAngle(current, Heading(followed.Forward()), rotationBlend);
  const float y = self.Position().y +
                  (goal.y + height - self.Position().y) * std::clamp(heightBlend, 0.0f, 1.0f);
  const float radians = glm::radians(heading);
  // Distance is not eased; only heading and height lag.
  const glm::vec3 back(-std::sin(radians) * distance, 0.0f, -std::cos(radians) * distance);
  self.SetPosition(glm::vec3(goal.x + back.x, y, goal.z + back.z));
  // Aims from the new position, so it follows the move.
  self.LookAt(goal);
}

void SmoothFollow::Describe(TypeBuilder<SmoothFollow>& t) {
  t.Field("target", &SmoothFollow::target)
      .Field("distance", &SmoothFollow::distance)
      .Field("height", &SmoothFollow::height)
      .Field("heightDamping", &SmoothFollow::heightDamping)
      .Field("rotationDamping", &SmoothFollow::rotationDamping);
}
RC_REGISTER_COMPONENT(SmoothFollow)

}  // namespace rc
