/*
 * Runs the prize wheel from button to payout. RotateWheel draws a segment, Rotation turns the disc
 * to it and then raises the static wheelStopped, which tells SpinWheelKnob to look up the prize
 * among the colliders it overlaps. Celebration starts at the same moment and pays
 * SpinWheelKnob::prizeMoney after its delay, so the knob has to write the amount within that time.
 * Rotation then rests, clears the shared flags and allows the next spin.
 */
#include "economy/spin_wheel_controller.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/car_components.h"
#include "core/game_manager.h"
#include "core/hud.h"
#include "core/sound_manager.h"
#include "economy/easing_curve.h"
#include "platform/engine/random.h"

namespace roadcrew {

namespace {

// If the manager, the player, its CarComponents or the audio source is missing, the call does
// nothing, so the menu also works without a vehicle.
void SwitchVehicleSound(bool on) {
  GameManager* manager = GameManager::Instance();
  rc::GameObject* player = manager ? manager->player.Get() : nullptr;
  CarComponents* record = player ? player->GetComponent<CarComponents>() : nullptr;
  if (record && record->specificAudioSource) record->specificAudioSource->SetActive(on);
}

/// The segment index of a "Prize<digit>" name, or -1.
int PrizeIndex(const std::string& name) {
  // "Prize3" gives 3, while "Prize8" and "Prize12" give -1: the first has a digit out of range,
  // the second is too long.
  if (name.size() != 6 || name.rfind("Prize", 0) != 0) return -1;
  const char digit = name[5];
  return digit >= '0' && digit <= '7' ? digit - '0' : -1;
}

}  // namespace

void SpinWheelController::Describe(rc::TypeBuilder<SpinWheelController>& t) {
  using W = SpinWheelController;
  t.Field("wheel", &W::wheel)
      .Field("knob", &W::knob)
      .Field("spinWheelPanel", &W::spinWheelPanel)
      .Field("spinWheelButton", &W::spinWheelButton)
      .Field("speedMultiplier", &W::speedMultiplier)
      .Field("animationCurve", &W::animationCurve)
      .Field("congratulationsPanel", &W::congratulationsPanel)
      .Field("winParticles", &W::winParticles)
      .Field("anglePerReward", &W::anglePerReward)
      .Operation("OnSpinWheelButtonClicked", &W::OnSpinWheelButtonClicked)
      .Operation("OnSpinBackClicked", &W::OnSpinBackClicked)
      .Operation("OnSpinNowClicked", &W::OnSpinNowClicked)
      .Operation("RotateWheel", &W::RotateWheel);
}
RC_REGISTER_COMPONENT(SpinWheelController)

void SpinWheelController::OnEnable() {
  // Both flags are static and outlive the objects of a scene, so a spin cut short by a scene
  // change would otherwise leave them set for the next wheel.
  wheelStopped = false;
  SpinWheelKnob::isOnce = false;
}

void SpinWheelController::OnSpinWheelButtonClicked() {
  if (Hud* hud = FindHud()) {
    SetActive(hud->MainMenuPanel(), false);
    SetActive(hud->TopBarPanel(), true);
    SetActive(hud->ParticlesCanvas(), true);
  }
  SetActive(spinWheelPanel, true);
  // The panel can be closed and reopened during a spin, so the button comes back only when no spin
  // is under way.
  SetActive(spinWheelButton, !spinning_);
  SwitchVehicleSound(false);
}

void SpinWheelController::OnSpinBackClicked() {
  SetActive(spinWheelPanel, false);
  if (Hud* hud = FindHud()) {
    SetActive(hud->ParticlesCanvas(), false);
    SetActive(hud->MainMenuPanel(), true);
  }
  SwitchVehicleSound(true);
}

void SpinWheelController::OnSpinNowClicked() {
  RotateWheel();
}

void SpinWheelController::RotateWheel() {
  if (spinning_) {
    spdlog::warn("Spin wheel: a spin is already running; this one is ignored");
    return;
  }
  // Tested before spinning_ is set: with no wheel no Rotation would run to clear the flag, and
  // later spins would be refused.
  if (!wheel) return;
  spinning_ = true;
  SetActive(spinWheelButton, false);
  const int a = rc::Random::Range(0, kSegments);
  targetToStopOn = static_cast<float>(a);
  // For a = 3 with the default values the target is 5 * 360 + 45 * 3 = 1935 degrees.
  StartCoroutine(Rotation(kSpinSeconds, speedMultiplier * 360.0f + anglePerReward * a));
}

rc::Sequence SpinWheelController::Rotation(float seconds, float targetDegrees) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(sound->casinoBGAudio);
  rc::Transform& disc = wheel->transform();
  const float start = disc.LocalEulerAngles().z;
  // Subtracting the start angle makes the end pose independent of where the last spin stopped. For
  // a target of 1935 the disc ends at 1935 + 23 = 1958 degrees, which is five turns plus 158, or 3
  // * 45 + 23.
  const float travel = targetDegrees - start + kStopOffsetDegrees;
  float elapsed = 0.0f;
  while (elapsed < seconds) {
    disc.SetLocalEulerAngles(
        {0.0f, 0.0f, start + travel * EvaluateCurve(animationCurve, elapsed / seconds)});
    co_await rc::EndOfFrame();
    elapsed += rc::Time::deltaTime();
  }
  // The loop only samples the curve below 1, so the exact end pose is set here, whatever the
  // curve's last value or the frame length.
  disc.SetLocalEulerAngles({0.0f, 0.0f, start + travel});
  wheelStopped = true;
  StartCoroutine(Celebration());
  // The rest of 5 seconds outlasts the 3-second celebration, so the payout has read prizeMoney
  // before a new spin can start. Keep kRestSeconds the larger of the two.
  co_await rc::Seconds(kRestSeconds);
  wheelStopped = false;
  // Left set, this latch would stop the knob from reading the next prize, and the previous amount
  // would be paid again.
  SpinWheelKnob::isOnce = false;
  spinning_ = false;
  // If the panel was closed meanwhile, OnSpinWheelButtonClicked restores the button on reopening.
  if (spinWheelPanel && spinWheelPanel->activeSelf()) SetActive(spinWheelButton, true);
}

rc::Sequence SpinWheelController::Celebration() {
  SoundManager* sound = SoundManager::Instance();
  if (sound) sound->PlayEffectSound(sound->spinCoinAudio);
  SetWinParticles(true);
  if (sound) sound->PlayEffectSound(sound->crowdWinSound);
  co_await rc::Seconds(kCelebrationSeconds);
  if (Hud* hud = FindHud()) {
    // The amount is read after the wait, not passed in at the start, because the knob sets it only
    // some physics steps after the stop.
    hud->ShowCongratulationsPanel(SpinWheelKnob::prizeMoney);
  } else {
    spdlog::error("Spin wheel: no gameplay interface to pay {} coins", SpinWheelKnob::prizeMoney);
  }
  SetWinParticles(false);
}

void SpinWheelController::SetWinParticles(bool on) {
  for (const auto& p : winParticles) SetActive(p, on);
}

// --- SpinWheelKnob --------------------------------------------------------------------------

void SpinWheelKnob::Describe(rc::TypeBuilder<SpinWheelKnob>&) {}
RC_REGISTER_COMPONENT(SpinWheelKnob)

void SpinWheelKnob::OnTriggerEnter2D(rc::Collider2D& other) {
  // Recorded while the wheel turns as well, since the segment that ends under the knob may have
  // entered before the stop.
  overlapping_.emplace_back(&other);
  if (!SpinWheelController::wheelStopped) return;
  SoundManager* sound = SoundManager::Instance();
  if (sound && sound->effectsSource) sound->effectsSource->PlayOneShot(sound->tingAudio);
}

void SpinWheelKnob::OnTriggerExit2D(rc::Collider2D& other) {
  auto it = std::find_if(overlapping_.begin(), overlapping_.end(),
                         [&other](const auto& r) { return r.Get() == &other; });
  if (it != overlapping_.end()) overlapping_.erase(it);
}

void SpinWheelKnob::OnDisable() {
  // Overlaps noted before the knob was disabled must not be taken for the segment under it later.
  overlapping_.clear();
}

void SpinWheelKnob::FixedUpdate() {
  if (!SpinWheelController::wheelStopped) {
    steppedSinceStop_ = false;
    return;
  }
  // The overlaps seen here come from the step before; the stop pose is first stepped by the
  // step that follows this update.
  if (!steppedSinceStop_) {
    steppedSinceStop_ = true;
    return;
  }
  // Reads one prize per stop; the latch holds until Rotation clears it at the end of the rest.
  if (isOnce) return;
  for (const auto& ref : overlapping_) {
    rc::Collider2D* segment = ref.Get();
    // Overlaps that are gone, are not named as a segment or carry no PrizeComponents are passed
    // over, and the first one left, in order of entry, decides the prize.
    if (!segment || PrizeIndex(segment->gameObject().name()) < 0) continue;
    auto* prize = segment->gameObject().GetComponent<PrizeComponents>();
    if (!prize) continue;
    prizeMoney = prize->prizeMoney;
    spdlog::info("Prize money = {}", prizeMoney);
    isOnce = true;
    return;
  }
}

}  // namespace roadcrew
