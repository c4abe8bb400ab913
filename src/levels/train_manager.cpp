/*
 * Turns the slider and handbrake in the ToolInputs record into the train's speed. Each LateUpdate
 * takes the input first, then eases Speed toward slidervalueset, and last hands the result to the
 * track follower, so the follower gets this frame's value. Without the brake the target copies the
 * slider; under the brake both are lowered side by side.
 */
#include "levels/train_manager.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/time/clock.h"

namespace roadcrew {

void TrainManager::Start() {
  record_ = gameObject().GetComponentInParent<ToolInputs>();
  if (rc::SplineFollower* track = follower.Get()) track->spacing = CarSize + CarGap;
}

bool TrainManager::ControlsShown() const {
  const ToolControls* shown = Controls();
  return shown && shown->gameObject().activeInHierarchy();
}

float TrainManager::SliderValue() const {
  return record_ ? record_->throttle * maxSpeed : slidervalueset;
}

void TrainManager::MoveSlider(float value) {
  ToolInputs* record = record_.Get();
  if (record && maxSpeed > 0.0f) record->throttle = std::clamp(value / maxSpeed, 0.0f, 1.0f);
}

void TrainManager::SetSliderValue(float value) {
  MoveSlider(value);
  slidervalueset = std::clamp(value, 0.0f, maxSpeed);
}

void TrainManager::HandBrakeDown() {
  HandBrakedown = true;
  x = kHandbrakeRate;
}

void TrainManager::HandBrakeUp() {
  HandBrakedown = false;
  x = kRate;
}

void TrainManager::LateUpdate() {
  TakeInput();
  Throttle();
  if (rc::SplineFollower* track = follower.Get()) track->speed = Speed;
}

// The slider and the handbrake as the player left them this frame.
void TrainManager::TakeInput() {
  const ToolInputs* record = record_.Get();
  if (!record) return;
  if (!ControlsShown()) {
    // A brake still held when the controls vanish is released here, which puts x back to 0.1; the
    // target keeps its last value.
    if (HandBrakedown) HandBrakeUp();
    return;
  }
  if (record->handbrake != HandBrakedown) {
    if (record->handbrake) {
      HandBrakeDown();
    } else {
      HandBrakeUp();
    }
  }
  if (!HandBrakedown) slidervalueset = SliderValue();
}

void TrainManager::Throttle() {
  // TakeInput does not copy the slider while the brake is held, so the target is lowered here too.
  // The step is per frame, not per second: 14 m/s takes about 70 frames to reach 0.
  if (HandBrakedown) {
    MoveSlider(std::max(SliderValue() - kHandbrakeStep, 0.0f));
    slidervalueset = std::max(slidervalueset - kHandbrakeStep, 0.0f);
  }
  // With x at 0.1 and a frame of 0.02 s the blend is 0.002 of the gap, so from rest toward 14 m/s
  // Speed gains 0.028 m/s.
  Speed = glm::mix(Speed, slidervalueset, x * rc::Time::deltaTime());
}

void TrainManager::Describe(rc::TypeBuilder<TrainManager>& t) {
  using C = TrainManager;
  t.Field("follower", &C::follower)
      .Field("Speed", &C::Speed)
      .Field("maxSpeed", &C::maxSpeed)
      .Field("CarSize", &C::CarSize)
      .Field("CarGap", &C::CarGap)
      .Field("x", &C::x)
      .Operation("HandBrakeDown", &C::HandBrakeDown)
      .Operation("HandBrakeUp", &C::HandBrakeUp);
}
RC_REGISTER_COMPONENT(TrainManager)

}  // namespace roadcrew
