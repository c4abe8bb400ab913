/*
 * Gives the fire-truck level its own ending by overriding the base's handler for the fires going
 * out. One coroutine stops the water, then the sound, and returns the view to the driving camera;
 * it then waits for a second one, which glides the truck onto its marker and opens the last leg.
 * The vehicle, camera and canvas references are the base's, filled by its GettingInitReferences.
 */
#include "levels/fire_truck_level.h"

#include "platform/physics/components.h"
#include "platform/time/clock.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/smooth_follow.h"
#include "vehicles/rig_math.h"

namespace roadcrew {

namespace {
constexpr float kGlideSeconds = 0.5f;
}

void FireTruckLevel::OnFireExtinguished_() {
  StartCoroutine(AfterFireOut());
}

rc::Sequence FireTruckLevel::AfterFireOut() {
  co_await rc::RealSeconds(1.0);
  StopSpraying(true, false);
  co_await rc::RealSeconds(1.0);
  StopSpraying(false, true);
  PutAwayJoystick();
  if (nozzleCamSmoothFollow) nozzleCamSmoothFollow->SetEnabled(false);
  if (driveCamera) driveCamera->SetActive(true);
  if (waterNozzleCamera) waterNozzleCamera->SetActive(false);
  co_await LerpFireTruckPos();
}

// The glide ends when half a second has passed; its last frame stands just short of the
// marker, which is close enough that no snap follows.
rc::Sequence FireTruckLevel::LerpFireTruckPos() {
  if (fireTruck && firetruckPos) {
    rc::Transform& truck = fireTruck->transform();
    const glm::vec3 fromPosition = truck.Position();
    const glm::quat fromRotation = truck.Rotation();
    const glm::vec3 toPosition = firetruckPos->transform().Position();
    const glm::quat toRotation = firetruckPos->transform().Rotation();
    for (float elapsed = 0.0f; elapsed < kGlideSeconds; elapsed += rc::Time::deltaTime()) {
      if (!fireTruck) co_return;
      // Times two stands for division by kGlideSeconds, so both must change together: at 0.25 s f
      // is 0.5, half way.
      const float f = elapsed * 2.0f;
      truck.SetPositionAndRotation(Lerp(fromPosition, toPosition, f),
                                   Nlerp(fromRotation, toRotation, f));
      // The pose is written directly, so leftover speed is cleared on every step; otherwise
      // physics would carry the truck off the blended path.
      if (auto* body = fireTruck->GetComponent<rc::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
      }
      co_await rc::EndOfFrame();
    }
  }
  if (driveCamera) {
    if (auto* camera = driveCamera->GetComponent<rc::DrivingCamera>()) camera->Snap();
  }
  if (driveCanvas) driveCanvas->SetActive(true);
  ShowObjective("Drive to the workshop!");
  if (endpoint) endpoint->SetActive(true);
}

void FireTruckLevel::Describe(rc::TypeBuilder<FireTruckLevel>& t) {
  t.Field("firetruckPos", &FireTruckLevel::firetruckPos);
}
RC_REGISTER_COMPONENT(FireTruckLevel)

}  // namespace roadcrew
