#pragma once
// DrivingCamera: follows a target from behind at a distance and height, pitched down by
// `angle`, turned around the target by `orbitAngle` and raised or lowered around it by
// `verticalOrbit` (still looking at it), with damped position and rotation. A
// target with a ChaseView frames itself: its own distance, height and pitch, grown by what it
// carries, take the place of the camera's. When
// the target's VehicleController has direction 0 (a vehicle meant to travel backward) the
// camera looks from the front instead. Asked to frame two points side by side (a work tool
// and what it aims at), it leaves the chase pose for a raised view from beside the line
// between them, and comes back behind its target once it is no longer asked. It moves its own
// transform only; the component that renders from it belongs to the render folder.

#include <optional>

#include "platform/object/objects.h"
#include "platform/scene/component_registry.h"
#include "platform/vehicle/chase_view.h"

namespace rc {

class DrivingCamera : public Behaviour {
  RC_COMPONENT(DrivingCamera, Behaviour)
 public:
  Ref<GameObject> target;
  float distance = 7.0f;    ///< m behind the target
  float height = 2.5f;      ///< m above the target
  float angle = 12.0f;      ///< degrees the view is pitched down
  float orbitAngle = 0.0f;  ///< degrees around the target's vertical axis
  /// Degrees the camera is swung up (positive) or down around the target, its view pitched by
  /// as much, so the target stays where it was on the screen.
  float verticalOrbit = 0.0f;
  /// The player's zoom: multiplies the distance and height of the framing (mouse wheel).
  float zoom = 1.0f;
  /// The player's look around, degrees added to orbitAngle (x) and verticalOrbit (y).
  glm::vec2 look{0.0f};
  float positionDamping = 6.0f;  ///< 1/s: how fast the position closes in
  float rotationDamping = 4.0f;  ///< 1/s: how fast the heading follows the target's

  /// Follows `newTarget` from the next frame; the camera jumps to it on its first frame.
  void SetTarget(GameObject* newTarget);
  GameObject* Target() const { return target.Get(); }
  /// Jumps to the resting pose behind the target at once.
  void Snap();

  /// Frames `a` and `b` side by side in this frame's view: the camera stands beside the
  /// line between them, on the side it is on already, raised and far enough back to show
  /// both, looking at their middle. Asked each frame; when a frame passes without the
  /// request the camera glides back behind its target.
  void FrameSideBySide(const glm::vec3& a, const glm::vec3& b);
  bool FramingSideBySide() const { return sideBySide_.has_value(); }
  /// The pose FrameSideBySide heads for, from the camera's current place.
  glm::vec3 SideBySidePosition(const glm::vec3& a, const glm::vec3& b) const;

  void LateUpdate() override;
  void OnDisable() override;

 private:
  float TargetHeading() const;  // degrees about +y
  ChaseView::Framing Framing() const;
  glm::vec3 DesiredPosition(float heading, const ChaseView::Framing& framing) const;
  void Place(glm::vec3 position, float heading, float pitchDegrees);
  void FollowSideBySide(float dt);
  void TakeOverFromSideView();

  struct Pair {
    glm::vec3 a, b;
  };
  std::optional<Pair> requested_;   // asked for since the last LateUpdate
  std::optional<Pair> sideBySide_;  // being framed now

  Ref<GameObject> followed_;  // the target the current heading belongs to
  float heading_ = 0.0f;      // degrees
  float pitch_ = 0.0f;        // degrees, eased toward the framing's
};

}  // namespace rc
