/*
 * Moves the view from the driving camera to a marker as a coroutine that the level sequences
 * await. It ends with the cut-scene camera on and the driving camera off, so the caller has to
 * switch them back.
 */
#include "levels/camera_glide.h"

#include "platform/time/clock.h"
#include "vehicles/rig_math.h"

namespace roadcrew {

rc::Sequence GlideCamera(rc::Ref<rc::GameObject> driveCamera,
                         rc::Ref<rc::GameObject> cutsceneCamera, rc::Ref<rc::GameObject> target,
                         float seconds) {
  if (!driveCamera || !cutsceneCamera || !target) co_return;
  driveCamera->SetActive(false);
  cutsceneCamera->SetActive(true);
  // Both end poses are read once, before the first wait, so a marker or vehicle that moves during
  // the glide does not bend the path.
  const glm::vec3 fromPosition = driveCamera->transform().Position();
  const glm::quat fromRotation = driveCamera->transform().Rotation();
  cutsceneCamera->transform().SetPositionAndRotation(fromPosition, fromRotation);
  const glm::vec3 toPosition = target->transform().Position();
  const glm::quat toRotation = target->transform().Rotation();
  for (float elapsed = 0.0f; elapsed < seconds; elapsed += rc::Time::deltaTime()) {
    // The camera may be destroyed while the coroutine waits for a frame, so it is tested again on
    // each pass.
    if (!cutsceneCamera) co_return;
    const float f = seconds > 0.0f ? elapsed / seconds : 1.0f;
    cutsceneCamera->transform().SetPositionAndRotation(Lerp(fromPosition, toPosition, f),
                                                       Nlerp(fromRotation, toRotation, f));
    co_await rc::EndOfFrame();
  }
}

}  // namespace roadcrew
