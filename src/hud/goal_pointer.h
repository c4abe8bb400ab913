#pragma once
// GoalPointer: the pointer to the player's next goal on the driving controls (MissionGoals
// says which): an arrow over the goal with its distance in metres while the goal is in
// view, and at the edge of the screen, turned toward it, while it is not. It hides when
// there is no goal, and goes with the driving controls.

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
  void Point(const rc::Camera& camera, const glm::vec3& goal, float metres);

  rc::Ref<rc::GameObject> goal_;
  double nextLook_ = 0.0;
};

}  // namespace roadcrew
