#include "platform/vehicle/driving_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/vehicle/chase_view.h"
#include "platform/vehicle/vehicle_controller.h"

namespace rc {

namespace {

/// Fraction of the gap a damped follower closes in dt seconds at `rate` 1/s.
float Closing(float rate, float dt) {
  // Exponential decay makes the result independent of frame rate: two half steps leave the same
  // gap as one whole step. Rate 6 over 1/60 s closes about 0.095 of the gap; a rate of 0 or less
  // closes it at once.
  return rate <= 0.0f ? 1.0f : 1.0f - std::exp(-rate * dt);
}

/// The signed difference b - a in degrees, in -180..180.
float DeltaAngle(float a, float b) {
  // fmod keeps the sign, so one correction of a full turn is enough: from 350 to 10 gives -340,
  // then +20, the short way round.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// The side view stands this far from the middle of the pair, plus this much per metre
// between them, so that a 60° view shows both with room around them; it is raised by this
// share of its distance.
constexpr float kSideViewDistance = 5.0f;
constexpr float kSideViewDistancePerMetre = 0.9f;
constexpr float kSideViewRise = 0.55f;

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

// Needs a live target; Snap and LateUpdate check it first. Heading is 0 along +z and 90 along +x,
// and may exceed 180 once the half turn is added, which DeltaAngle absorbs.
float DrivingCamera::TargetHeading() const {
  const GameObject* t = target.Get();
  const glm::vec3 forward = t->transform().Forward();
  float heading = glm::degrees(std::atan2(forward.x, forward.z));
  const auto* vehicle = t->GetComponent<VehicleController>();
  if (vehicle && vehicle->direction == 0) heading += 180.0f;
  return heading;
}

ChaseView::Framing DrivingCamera::Framing() const {
  ChaseView::Framing f{distance, height, angle};
  if (auto* view = target->GetComponent<ChaseView>(); view && view->enabled()) f = view->Now();
  f.distance *= zoom;
  f.height *= zoom;
  return f;
}

glm::vec3 DrivingCamera::DesiredPosition(float heading, const ChaseView::Framing& f) const {
  const glm::quat turn =
      glm::angleAxis(glm::radians(heading + orbitAngle + look.x), glm::vec3(0, 1, 0));
  const glm::quat swing = glm::angleAxis(glm::radians(verticalOrbit + look.y), glm::vec3(1, 0, 0));
  return target->transform().Position() + turn * (swing * glm::vec3(0.0f, f.height, -f.distance));
}

void DrivingCamera::Place(glm::vec3 position, float heading, float pitchDegrees) {
  const glm::quat turn =
      glm::angleAxis(glm::radians(heading + orbitAngle + look.x), glm::vec3(0, 1, 0));
  const glm::quat pitch =
      glm::angleAxis(glm::radians(pitchDegrees + verticalOrbit + look.y), glm::vec3(1, 0, 0));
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

void DrivingCamera::FrameSideBySide(const glm::vec3& a, const glm::vec3& b) {
  requested_ = Pair{a, b};
}

glm::vec3 DrivingCamera::SideBySidePosition(const glm::vec3& a, const glm::vec3& b) const {
  const glm::vec3 middle = (a + b) * 0.5f;
  const glm::vec3 span(b.x - a.x, 0.0f, b.z - a.z);
  const float length = glm::length(span);
  glm::vec3 away = transform().Position() - middle;
  away.y = 0.0f;
  if (glm::length(away) < 1e-3f) away = glm::vec3(0, 0, -1);
  // Beside the line, on the side the camera already looks from, so it never swings across.
  glm::vec3 side = length > 1e-3f ? glm::cross(glm::vec3(0, 1, 0), span / length) : away;
  side = glm::normalize(side);
  if (glm::dot(side, away) < 0.0f) side = -side;
  const float distance = kSideViewDistance + kSideViewDistancePerMetre * length;
  return middle + side * distance + glm::vec3(0.0f, kSideViewRise * distance, 0.0f);
}

void DrivingCamera::FollowSideBySide(float dt) {
  const glm::vec3 middle = (sideBySide_->a + sideBySide_->b) * 0.5f;
  const glm::vec3 here = transform().Position();
  const glm::vec3 there = SideBySidePosition(sideBySide_->a, sideBySide_->b);
  const glm::vec3 position = here + (there - here) * Closing(positionDamping, dt);
  const glm::vec3 look = middle - position;
  if (glm::length(look) < 1e-3f) return;
  const glm::quat facing = glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0));
  const glm::quat turned = glm::slerp(transform().Rotation(), facing, Closing(rotationDamping, dt));
  transform().SetPositionAndRotation(position, turned);
}

// Back from the side view, the chase heading and pitch start from where the view looks now,
// so the camera turns back behind the target instead of jumping.
void DrivingCamera::TakeOverFromSideView() {
  const glm::vec3 forward = transform().Forward();
  heading_ = glm::degrees(std::atan2(forward.x, forward.z)) - orbitAngle;
  pitch_ = glm::degrees(std::asin(std::clamp(-forward.y, -1.0f, 1.0f)));
}

// A camera switched off while asked forgets the request; switched on again it follows its
// target from behind until asked anew.
void DrivingCamera::OnDisable() {
  requested_.reset();
  if (sideBySide_) TakeOverFromSideView();
  sideBySide_.reset();
}

void DrivingCamera::LateUpdate() {
  if (!target) return;
  const bool wasSideBySide = sideBySide_.has_value();
  sideBySide_ = requested_;
  requested_.reset();
  if (sideBySide_) {
    if (followed_ != target) Snap();
    FollowSideBySide(Time::deltaTime());
    return;
  }
  if (wasSideBySide) TakeOverFromSideView();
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
