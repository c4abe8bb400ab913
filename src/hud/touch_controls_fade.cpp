/*
 * Fades the touch controls out by counting the time spent driving with keys or pad. Update resets
 * or advances that count, picks a wanted visibility of 0 or 1 from it, moves shown_ towards it and
 * writes the result to the groups' alpha.
 */
#include "hud/touch_controls_fade.h"

#include <algorithm>

#include "platform/input/driver_inputs.h"
#include "platform/input/input_service.h"
#include "platform/time/time.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

namespace {

bool ScreenTouched() {
  const auto& pointers = rc::Input::Pointers();
  return std::any_of(pointers.begin(), pointers.end(),
                     [](const rc::Pointer& p) { return p.pressed; });
}

bool DrivenByKeysOrPad() {
  const rc::DriverInputs in =
      rc::ReadDriverInputs(rc::Input::State(), rc::VehicleController::PlayerBindings());
  return in.gas > 0.0f || in.brake > 0.0f || in.steer != 0.0f || in.handbrake || in.boost;
}

}  // namespace

void TouchControlsFade::Describe(rc::TypeBuilder<TouchControlsFade>& t) {
  t.Field("controls", &TouchControlsFade::controls)
      .Field("hideAfter", &TouchControlsFade::hideAfter)
      .Field("fadeSeconds", &TouchControlsFade::fadeSeconds);
}
RC_REGISTER_COMPONENT(TouchControlsFade)

// Every time the controls come up they come up shown.
void TouchControlsFade::OnEnable() {
  keyDriving_ = 0.0f;
  shown_ = 1.0f;
  Apply();
}

void TouchControlsFade::Update() {
  const float dt = rc::Time::unscaledDeltaTime();
  if (ScreenTouched()) {
    keyDriving_ = 0.0f;
  } else if (DrivenByKeysOrPad()) {
    // With neither a touch nor a driving input the count is kept, so driving adds up across
    // pauses: 3 s, a rest and just over 1 s more pass a limit of 4.
    keyDriving_ += dt;
  }
  const float wanted = keyDriving_ > hideAfter ? 0.0f : 1.0f;
  // A frame of 0.1 s with a fade of 0.4 s takes off a quarter; a fade time of zero finishes in one
  // frame and avoids the division.
  const float step = fadeSeconds > 0.0f ? dt / fadeSeconds : 1.0f;
  // A touch shows them at once; the fade out takes its time.
  shown_ = wanted > shown_ ? 1.0f : std::max(wanted, shown_ - step);
  Apply();
}

void TouchControlsFade::Apply() {
  for (const auto& group : controls) {
    if (group) group->alpha = shown_;
  }
}

}  // namespace roadcrew
