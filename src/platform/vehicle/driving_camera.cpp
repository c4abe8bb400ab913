#include "platform/vehicle/driving_camera.h"

#include <cmath>

#include "platform/vehicle/chase_view.h"
#include "platform/vehicle/vehicle_controller.h"

namespace rc {

namespace {

/// Fraction of the gap a damped follower closes in dt seconds at `rate` 1/s.
float Closing(float rate, float dt) {
  return rate <= 0.0f ? 1.0f : 1.0f - std::exp(-rate * dt);
}

/// The signed difference b - a in degrees, in -180..180.
float DeltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace

void DrivingCamera::Describe(TypeBuilder<DrivingCamera>& t) {
  t.Field("target", &DrivingCamera::target)
      .Field("distance", &DrivingCamera::distance)
      .Field("height", &DrivingCamera::height)
      .Field("angle", &DrivingCamera::angle)
      .Field("orbitAngle", &DrivingCamera::orbitAngle)
      .Field("verticalOrbit", &DrivingCamera::verticalOrbit)
      .Field("positionDamping", &DrivingCamera::positionDamping)
      .Field("rotationDamping", &DrivingCamera::rotationDamping)
      .Operation("Snap", &DrivingCamera::Snap);
}
RC_REGISTER_COMPONENT(DrivingCamera)

void DrivingCamera::SetTarget(GameObject* newTarget) {
  target = newTarget;
}

float DrivingCamera::TargetHeading() const {
  const GameObject* t = target.Get();
  const glm::vec3 forward = t->transform().Forward();
  float heading = glm::degrees(std::atan2(forward.x, forward.z));
  const auto* vehicle = t->GetComponent<VehicleController>();
  if (vehicle && vehicle->direction == 0) heading += 180.0f;
  return heading;
}

ChaseView::Framing DrivingCamera::Framing() const {
  if (auto* view = target->GetComponent<ChaseView>(); view && view->enabled()) return view->Now();
  return {distance, height, angle};
}

glm::vec3 DrivingCamera::DesiredPosition(float heading, const ChaseView::Framing& f) const {
  const glm::quat turn = glm::angleAxis(glm::radians(heading + orbitAngle), glm::vec3(0, 1, 0));
  const glm::quat swing = glm::angleAxis(glm::radians(verticalOrbit), glm::vec3(1, 0, 0));
  return target->transform().Position() + turn * (swing * glm::vec3(0.0f, f.height, -f.distance));
}

void DrivingCamera::Place(glm::vec3 position, float heading, float pitchDegrees) {
  const glm::quat turn = glm::angleAxis(glm::radians(heading + orbitAngle), glm::vec3(0, 1, 0));
  const glm::quat pitch =
      glm::angleAxis(glm::radians(pitchDegrees + verticalOrbit), glm::vec3(1, 0, 0));
  transform().SetPositionAndRotation(position, turn * pitch);
}

void DrivingCamera::Snap() {
  if (!target) return;
  heading_ = TargetHeading();
  followed_ = target;
  const ChaseView::Framing f = Framing();
  pitch_ = f.angle;
  Place(DesiredPosition(heading_, f), heading_, pitch_);
}

void DrivingCamera::LateUpdate() {
  if (!target) return;
  if (followed_ != target) {
    Snap();
    return;
  }
  const float dt = Time::deltaTime();
  heading_ += DeltaAngle(heading_, TargetHeading()) * Closing(rotationDamping, dt);
  heading_ = std::fmod(heading_, 360.0f);
  const ChaseView::Framing f = Framing();
  pitch_ += (f.angle - pitch_) * Closing(rotationDamping, dt);
  const glm::vec3 here = transform().Position();
  const glm::vec3 there = DesiredPosition(heading_, f);
  Place(here + (there - here) * Closing(positionDamping, dt), heading_, pitch_);
}

}  // namespace rc
