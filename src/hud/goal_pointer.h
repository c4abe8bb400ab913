#pragma once
// GoalPointer: the pointer to the player's next goal on the driving controls (MissionGoals
// says which): an arrow over the goal with its distance in metres while the goal is in
// view, and at the edge of the screen, turned toward it, while it is not. A goal far off at
// the horizon keeps its arrow pointing down at it from under the objective banner. It hides
// when there is no goal, and goes with the driving controls.

#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace rc {
class Camera;
}

namespace roadcrew {

class GoalPointer : public rc::Behaviour {
  RC_COMPONENT(GoalPointer, rc::Behaviour)
 public:
  /// The arrow, drawn pointing up; the pointer turns it toward the goal.
  rc::Ref<rc::GameObject> arrow;
  rc::Ref<rc::Text> distance;
  /// A panel the arrow stays under while it shows (the level's own objective banner); it
  /// stays under the player's vehicle's objective banner as well.
  rc::Ref<rc::GameObject> keepBelow;
  /// Seconds between looks for the next goal (the arrow follows it every frame).
  float lookInterval = 0.25f;
  /// m above the goal's volume the arrow points at.
  float aimHeight = 3.0f;
  /// Canvas units kept clear of the screen's edge, and more at the top, under the coin
  /// count and the objective banner.
  float edgeMargin = 110.0f;
  float topMargin = 150.0f;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Show(bool shown);
  void Point(const rc::Camera& camera, const glm::vec3& goal, float metres,
             const rc::GameObject* vehicleBanner);
  /// The highest the arrow's middle may stand, in the layer's units.
  float Ceiling(const rc::RectTransform& layer, const rc::RectTransform& arrowSpot,
                const rc::GameObject* vehicleBanner) const;

  rc::Ref<rc::GameObject> goal_;
  double nextLook_ = 0.0;
};

}  // namespace roadcrew
