/*
 * Swings the driving camera between its chase and front views with one shared coroutine. Each
 * frame starts from the camera's current angles, so the swing can begin anywhere, and a change
 * made to them midway bends the path but not the end.
 */
#include "vehicles/front_view_swing.h"

#include <algorithm>
#include <utility>

#include "platform/time/clock.h"
#include "platform/vehicle/driving_camera.h"

namespace roadcrew {

namespace {

rc::DrivingCamera* CameraOf(const rc::Ref<rc::GameObject>& driveCamera) {
  rc::GameObject* object = driveCamera.Get();
  return object ? object->GetComponent<rc::DrivingCamera>() : nullptr;
}

rc::Sequence SwingTo(rc::Ref<rc::GameObject> driveCamera, float orbitAngle, float orbitPitch) {
  if (!CameraOf(driveCamera)) co_return;
  for (float t = 0.0f; t < FrontView::kSeconds;) {
    // Looked up again after each wait, because the camera may go between frames.
    rc::DrivingCamera* camera = CameraOf(driveCamera);
    if (!camera) co_return;
    // The first frame moves nothing; at one second, half of the remaining angle is closed.
    const float share = std::clamp(t / FrontView::kSeconds, 0.0f, 1.0f);
    camera->orbitAngle += (orbitAngle - camera->orbitAngle) * share;
    camera->verticalOrbit += (orbitPitch - camera->verticalOrbit) * share;
    t += rc::Time::deltaTime();
    co_await rc::NextFrame();
  }
  if (rc::DrivingCamera* camera = CameraOf(driveCamera)) {
    camera->orbitAngle = orbitAngle;
    camera->verticalOrbit = orbitPitch;
  }
}

}  // namespace

rc::Sequence SwingToFrontView(rc::Ref<rc::GameObject> driveCamera) {
  return SwingTo(std::move(driveCamera), FrontView::kOrbitAngle, FrontView::kOrbitPitch);
}

rc::Sequence SwingToChaseView(rc::Ref<rc::GameObject> driveCamera) {
  return SwingTo(std::move(driveCamera), 0.0f, 0.0f);
}

}  // namespace roadcrew
