/*
 * Draws a steering guide through three control points and bends it with the player's steering.
 * Each LateUpdate draws the line, reads the steering, sets the middle point straight to its bent
 * rest pose and eases the far point toward its own through SmoothDamp. Drawing comes first, so the
 * line shows the bend that the previous frame left. The velocity field carries the easing from
 * frame to frame and should be changed only by SmoothDamp.
 */
#include "effects/bezier_curve_car.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "platform/render/lines.h"
#include "platform/time/clock.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

namespace {

// A missing control point counts as the world origin, so the line is still drawn.
glm::vec3 WorldOf(const rc::Ref<rc::GameObject>& go) {
  return go ? go->transform().Position() : glm::vec3(0.0f);
}

// The rest pose bent sideways by the steering; mirrored front to back for a vehicle that
// travels backward.
glm::vec3 Bent(const rc::GameObject& rest, float bend, bool forward) {
  glm::vec3 pose = rest.transform().LocalPosition();
  pose.y += bend;
  if (!forward) pose.z = -pose.z;
  return pose;
}

// Forward is the answer when there is no manager, player or controller; with a controller, any
// direction other than 1 counts as backward.
bool TravelsForward() {
  const GameManager* manager = GameManager::Instance();
  if (!manager || !manager->player) return true;
  const auto* controller = manager->player->GetComponent<rc::VehicleController>();
  return !controller || controller->direction == 1;
}

}  // namespace

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
  // Also protects the division by deltaTime further down while time stands still.
  if (deltaTime <= 0.0f) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - target;
  // Limiting the distance the spring sees is what limits its speed; a far target is replaced by a
  // nearer goal in the same direction.
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  if (length > maxChange && length > 0.0f) change *= maxChange / length;
  const glm::vec3 goal = current - change;
  const glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 result = goal + (change + temp) * decay;
  // Never past the target: a spring that would overshoot stops on it.
  if (glm::dot(target - current, result - target) > 0.0f) {
    result = target;
    // As result now equals target, this sets the velocity to zero, and the next call starts from
    // rest.
    velocity = (result - target) / deltaTime;
  }
  return result;
}

void BezierCurveCar::LateUpdate() {
  DrawCubicBezierCurve();
  CheckPos();
  if (!pos2Original || !pos3Original || !position2) return;
  const bool forward = TravelsForward();
  newpos = Bent(*pos3Original, curvelenght3 * steeringInput, forward);
  position2->transform().SetLocalPosition(
      Bent(*pos2Original, curvelenght2 * steeringInput, forward));
  ChangePos();
}

// Three control points make this a quadratic curve, despite the method's name.
void BezierCurveCar::DrawCubicBezierCurve() {
  if (!lineRenderer) return;
  // t = k / count for point k, so the line stops one step short of the last control point.
  lineRenderer->SetPositions(rc::sampleQuadraticBezier(WorldOf(position1), WorldOf(position2),
                                                       WorldOf(position3), positioncounts));
}

void BezierCurveCar::CheckPos() {
  // Without an active vehicle the last steering value is kept and the curve holds its bend.
  if (const rc::VehicleController* active = rc::VehicleController::ActivePlayerVehicle()) {
    steeringInput = active->steer;
  }
}

void BezierCurveCar::ChangePos() {
  if (!position3) return;
  const float dt = static_cast<float>(rc::Time::deltaTime());
  rc::Transform& point = position3->transform();
  point.SetLocalPosition(SmoothDamp(point.LocalPosition(), newpos, velocity,
                                    dt * static_cast<float>(smoothtime), static_cast<float>(speed),
                                    dt));
}

void BezierCurveCar::Describe(rc::TypeBuilder<BezierCurveCar>& t) {
  using B = BezierCurveCar;
  t.Field("lineRenderer", &B::lineRenderer)
      .Field("position1", &B::position1)
      .Field("position2", &B::position2)
      .Field("position3", &B::position3)
      .Field("pos2Original", &B::pos2Original)
      .Field("pos3Original", &B::pos3Original)
      .Field("newpos", &B::newpos)
      .Field("curvelenght3", &B::curvelenght3)
      .Field("curvelenght2", &B::curvelenght2)
      .Field("positioncounts", &B::positioncounts)
      .Field("speed", &B::speed)
      .Field("smoothtime", &B::smoothtime);
}
RC_REGISTER_COMPONENT(BezierCurveCar)

}  // namespace roadcrew
