/*
 * Copies a reference object's rotation to the roller each frame and, on the start-roller event,
 * runs SwingToFrontView on the drive camera with the drive canvas hidden. The event is heard only
 * between OnEnable and OnDisable, and OnMissionContext has to come before it for the canvas and
 * camera to be found.
 */
#include "vehicles/road_roller_controller.h"

#include "missions/mission_collider.h"
#include "vehicles/front_view_swing.h"

namespace roadcrew {

void RoadRollerController::OnEnable() {
  MissionCollider::OnEnteredStartRollerTrigger.Add(this,
                                                   &RoadRollerController::OnEnteredStartRoller);
}

void RoadRollerController::OnDisable() {
  MissionCollider::OnEnteredStartRollerTrigger.Remove(this,
                                                      &RoadRollerController::OnEnteredStartRoller);
}

void RoadRollerController::LateUpdate() {
  if (!rollerGO || !rotationReference) return;
  // This is the world rotation, so a turn of the roller's own parent is not added on top.
  newRot = rotationReference->transform().Rotation();
  rollerGO->transform().SetRotation(newRot);
}

void RoadRollerController::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

void RoadRollerController::OnEnteredStartRoller() {
  StartCoroutine(All());
}

rc::Sequence RoadRollerController::All() {
  // Without a context both stay empty and the sequence still runs.
  rc::Ref<rc::GameObject> canvas;
  rc::Ref<rc::GameObject> camera;
  if (MissionContext* context = context_.Get()) {
    canvas = context->driveCanvas;
    camera = context->driveCamera;
  }
  rc::SetActive(canvas, false);
  co_await SwingToFrontView(camera);
  rc::SetActive(canvas, true);
}

void RoadRollerController::Describe(rc::TypeBuilder<RoadRollerController>& t) {
  using R = RoadRollerController;
  t.Field("rollerGO", &R::rollerGO)
      .Field("rotationReference", &R::rotationReference)
      .Field("newRot", &R::newRot);
}
RC_REGISTER_COMPONENT(RoadRollerController)

}  // namespace roadcrew
