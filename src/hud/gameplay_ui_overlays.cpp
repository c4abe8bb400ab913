// GameplayUIController: loading overlays, fades, the pop-up text, timed
// objective panels and the camera swing after Play.

#include <algorithm>
#include <string>

#include "core/reference_manager.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/vehicle/driving_camera.h"

namespace roadcrew {

namespace {

// Runs the timed visual effects of the gameplay screen as coroutines: loading overlays, a
// full-screen fade, a pop-up label, an objective panel and the camera swing. The public calls
// mostly just start a routine and return, so the effect plays out over later frames. Objects can
// disappear during a wait, which is why the routines test their references again after resuming.
// The fades share one image, and nothing here cancels a running fade when another starts, so their
// timing has to keep them apart.
constexpr float kFadeInSeconds = 1.0f;
constexpr float kCutFadeSeconds = 0.5f;
constexpr double kFadeOutHoldSeconds = 1.0;
constexpr float kPopUpSeconds = 0.5f;
constexpr float kPopUpScale = 0.3f;
constexpr double kPopUpHoldSeconds = 0.5;
constexpr float kCameraSwingSeconds = 2.0f;

// The image sits on the first child of the fade object, not on the object itself. Without a fade
// object or a child the result is null, and FadeTo then ends at once.
rc::UiImage* FadeImage(const rc::Ref<rc::GameObject>& fade) {
  if (!fade || fade->transform().ChildCount() == 0) return nullptr;
  return fade->transform().GetChild(0)->gameObject().GetComponent<rc::UiImage>();
}

rc::DrivingCamera* DriveCamera() {
  ReferenceManager* refs = ReferenceManager::Instance();
  if (!refs || !refs->driveCamera) return nullptr;
  return refs->driveCamera->GetComponent<rc::DrivingCamera>();
}

}  // namespace

void GameplayUIController::CloseLoadingOverlay(bool second, float seconds) {
  StartCoroutine(second ? InitLoadingStateSecond(false, seconds)
                        : InitLoadingState(false, seconds));
}

// The overlay is put in the opposite of state at once and in state itself after the delay.
// CloseLoadingOverlay passes false, so the overlay shows for delayTime seconds and then goes away.
rc::Sequence GameplayUIController::InitLoadingState(bool state, float delayTime) {
  rc::Ref<rc::GameObject> overlay = gameplayInitLoading;
  if (overlay) overlay->SetActive(!state);
  co_await rc::Seconds(delayTime);
  if (overlay) overlay->SetActive(state);
}

rc::Sequence GameplayUIController::InitLoadingStateSecond(bool state, float delayTime) {
  rc::Ref<rc::GameObject> overlay = gameplayInitLoadingSecond;
  if (overlay) overlay->SetActive(!state);
  co_await rc::Seconds(delayTime);
  if (overlay) overlay->SetActive(state);
}

void GameplayUIController::FadeIn() {
  FadeIn(kFadeInSeconds);
}

void GameplayUIController::FadeIn(float fadeTime) {
  if (fade) fade->SetActive(true);
  StartCoroutine(FadeTo(1.0f, fadeTime));
}

void GameplayUIController::FadeOut(float fadeOutTime) {
  StartCoroutine(FadeOutRoutine(fadeOutTime));
}

// Both routines start together. The fade-out holds for 1 s first, which leaves room for the 0.5 s
// fade-in and a moment of full cover. A cut fade longer than the hold would have both writing the
// image's color at the same time.
void GameplayUIController::FadeInFadeOut() {
  FadeIn(kCutFadeSeconds);
  FadeOut(kCutFadeSeconds);
}

// Steps once per physics step, so a paused game (time scale 0) holds the fade.
rc::Sequence GameplayUIController::FadeTo(float alpha, float seconds) {
  rc::UiImage* image = FadeImage(fade);
  if (!image) co_return;
  rc::Ref<rc::UiImage> target = image;
  const rc::Color start = image->color;
  rc::Color end = start;
  end.a = alpha;
  float elapsed = 0.0f;
  while (elapsed < seconds) {
    elapsed += rc::Time::unscaledDeltaTime();
    // Capped at 1 so that the last step lands exactly on the target: over 0.5 s from alpha 0 to 1,
    // an elapsed 0.25 gives 0.5, and 0.52 gives 1.
    const float t = std::min(elapsed / seconds, 1.0f);
    if (!target) co_return;
    target->color = {start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t,
                     start.b + (end.b - start.b) * t, start.a + (end.a - start.a) * t};
    co_await rc::FixedStep();
  }
}

rc::Sequence GameplayUIController::FadeOutRoutine(float fadeOutTime) {
  co_await rc::Seconds(kFadeOutHoldSeconds);
  co_await FadeTo(0.0f, fadeOutTime);
  // Awaiting FadeTo keeps the object active until the image is clear. If there is no image, the
  // object is simply hidden after the hold.
  if (fade) fade->SetActive(false);
}

void GameplayUIController::TurnOnPoppingText(const std::string& text) {
  StartCoroutine(TextPopUp(text));
}

// Takes the text by value, because the routine outlives the call that started it and the caller's
// string may be gone by then.
rc::Sequence GameplayUIController::TextPopUp(std::string poppingText_) {
  if (particlesCanvas) particlesCanvas->SetActive(true);
  if (poppingText) poppingText->SetText(poppingText_);
  if (poppingTextPanel) poppingTextPanel->SetActive(true);
  if (poppingTextParticles) poppingTextParticles->SetActive(true);
  if (!poppingText) co_return;
  rc::Ref<rc::Text> label = poppingText;
  // Scaled to zero before it is activated, so the label never flashes up at its old size.
  label->transform().SetLocalScale(glm::vec3(0.0f));
  label->gameObject().SetActive(true);
  float elapsed = 0.0f;
  const glm::vec3 start = label->transform().LocalScale();
  while (elapsed < kPopUpSeconds) {
    // The factor 2 is one over kPopUpSeconds, so t reaches 1 as the loop ends; change the two
    // together. At 0.25 s, t is 0.5 and the scale 0.15.
    const float t = std::clamp(elapsed * 2.0f, 0.0f, 1.0f);
    if (!label) co_return;
    label->transform().SetLocalScale(start + (glm::vec3(kPopUpScale) - start) * t);
    elapsed += rc::Time::deltaTime();
    co_await rc::EndOfFrame();
  }
  co_await rc::RealSeconds(kPopUpHoldSeconds);
  elapsed = 0.0f;
  while (elapsed < kPopUpSeconds) {
    const float t = std::clamp(elapsed * 2.0f, 0.0f, 1.0f);
    if (!label) co_return;
    // Shrinks from the current scale rather than from a fixed start, so the steps compound and the
    // label collapses faster than it grew: 0.3 at t 0.1 becomes 0.27, and at t 0.2 then 0.216.
    const glm::vec3 scale = label->transform().LocalScale();
    label->transform().SetLocalScale(scale - scale * t);
    elapsed += rc::Time::deltaTime();
    co_await rc::EndOfFrame();
  }
}

// Both delays are in milliseconds, and offDelay counts from the moment the panel appears: 1000 and
// 4000 hide it 5 s after the call.
void GameplayUIController::ShowGenericObjective(const std::string& text, int showDelay,
                                                int offDelay) {
  RunAsync(ShowGenericObjectiveRoutine(text, showDelay, offDelay));
}

rc::Sequence GameplayUIController::ShowGenericObjectiveRoutine(std::string text, int showDelay,
                                                               int offDelay) {
  co_await rc::Delay(showDelay);
  rc::Ref<rc::GameObject> panel = objectivePanelGeneric;
  if (!panel) co_return;
  if (panel->transform().ChildCount() > 0) {
    SetTextOn(&panel->transform().GetChild(0)->gameObject(), text);
  }
  panel->SetActive(true);
  co_await rc::Delay(offDelay);
  if (panel) panel->SetActive(false);
}

void GameplayUIController::LerpDriveCamera() {
  StartCoroutine(LerpDriveCameraRoutine());
}

rc::Sequence GameplayUIController::LerpDriveCameraRoutine() {
  float elapsed = 0.0f;
  while (elapsed < kCameraSwingSeconds) {
    if (rc::DrivingCamera* camera = DriveCamera()) {
      // Each frame removes a growing share of the angle that is left: at 0.5 s a quarter of it, so
      // 90 becomes 67.5. The swing starts gently and is nearly done well before the 2 s are up.
      camera->orbitAngle += (0.0f - camera->orbitAngle) * (elapsed / kCameraSwingSeconds);
    }
    elapsed += rc::Time::deltaTime();
    co_await rc::NextFrame();
  }
  // The loop only approaches zero, so the exact value is set at the end.
  if (rc::DrivingCamera* camera = DriveCamera()) camera->orbitAngle = 0.0f;
}

}  // namespace roadcrew
