/*
 * Moves the camera in an endless coroutine, while LateUpdate separately turns it towards its
 * target. MoveCamera strings two calls of Leg together with pauses. Leg keeps its progress in
 * member fields, so two legs must not run at once.
 */
#include "menu/main_menu_cam_movement.h"

#include <algorithm>
#include <cmath>

#include "platform/time/clock.h"

namespace roadcrew {

namespace {
constexpr float kPi = 3.1415927f;
constexpr double kPauseSeconds = 1.0;
}  // namespace

// A quarter cosine from 0 to 1: at half the time it gives about 0.29 of the way.
float MainMenuCamMovement::EaseInSine(float x) {
  return 1.0f - std::cos(x * kPi / 2.0f);
}

float MainMenuCamMovement::EaseOutQuad(float x) {
  return 1.0f - (1.0f - x) * (1.0f - x);
}

float MainMenuCamMovement::EaseInQuad(float x) {
  return x * x;
}

void MainMenuCamMovement::Start() {
  StartCoroutine(MoveCamera());
}

void MainMenuCamMovement::LateUpdate() {
  if (lookAt) transform().LookAt(lookAt->transform().Position());
}

rc::Sequence MainMenuCamMovement::Leg(rc::Ref<rc::GameObject> to) {
  elapsedTime = 0.0f;
  startPosition = transform().Position();
  while (to && elapsedTime < duration) {
    t = elapsedTime / duration;
    smoothT = EaseInSine(t);
    // The mark's position is read again each frame, so a moving mark is followed.
    transform().SetPosition(
        glm::mix(startPosition, to->transform().Position(), std::clamp(smoothT, 0.0f, 1.0f)));
    elapsedTime += rc::Time::deltaTime();
    co_await rc::NextFrame();
  }
  // The loop's last step falls short of the mark; this closes the gap.
  if (to) transform().SetPosition(to->transform().Position());
}

// One round trip a call; the next round starts a new call, so the sequence never nests.
rc::Sequence MainMenuCamMovement::MoveCamera() {
  co_await rc::Seconds(kPauseSeconds);
  co_await Leg(pos1);
  co_await rc::Seconds(kPauseSeconds);
  co_await Leg(pos2);
  StartCoroutine(MoveCamera());
}

void MainMenuCamMovement::Describe(rc::TypeBuilder<MainMenuCamMovement>& t) {
  using M = MainMenuCamMovement;
  t.Field("duration", &M::duration)
      .Field("pos1", &M::pos1)
      .Field("pos2", &M::pos2)
      .Field("lookAt", &M::lookAt);
}
RC_REGISTER_COMPONENT(MainMenuCamMovement)

}  // namespace roadcrew
