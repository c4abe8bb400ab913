#pragma once
// BezierCurveCar: the guide curve drawn on the ground ahead of the player's vehicle. Three
// control points under the vehicle shape a curve that a line renderer draws; as the player
// steers, the far point swings to the side (eased, so the curve sweeps rather than jumps) and
// the middle one follows at once, so the curve shows where the vehicle is heading. A vehicle
// meant to travel backward has the curve behind it.

#include <glm/glm.hpp>

#include "platform/render/line_renderer.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class BezierCurveCar : public rc::Behaviour {
  RC_COMPONENT(BezierCurveCar, rc::Behaviour)
 public:
  rc::Ref<rc::LineRenderer> lineRenderer;
  rc::Ref<rc::GameObject> position1, position2, position3;
  rc::Ref<rc::GameObject> pos2Original, pos3Original;  ///< rest poses of points 2 and 3
  glm::vec3 newpos{0.0f};                              ///< where point 3 is heading (local)
  float curvelenght3 = 0.0f;  ///< how far full steering moves point 3 sideways (local y)
  float curvelenght2 = 0.0f;  ///< likewise point 2
  int positioncounts = 20;    ///< points of the drawn line
  int speed = 10;             ///< most metres a second point 3 moves
  int smoothtime = 10;        ///< point 3's easing time, in frames
  float steeringInput = 0.0f;
  glm::vec3 velocity{0.0f};  ///< of point 3's easing

  void LateUpdate() override;

 private:
  void DrawCubicBezierCurve();
  void CheckPos();
  void ChangePos();
};

/// Eases `current` toward `target` as a critically damped spring that settles in about
/// `smoothTime` seconds, moving no faster than `maxSpeed`; `velocity` carries the spring's
/// state from call to call.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float maxSpeed, float deltaTime);

}  // namespace roadcrew
