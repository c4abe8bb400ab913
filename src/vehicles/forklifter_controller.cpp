/*
 * Turns held lift inputs into a coroutine that moves the fork carriage, and reports the pick and
 * the drop along the way. LateUpdate finds the press and release edges, a press passes through
 * StartMove into MoveYPositionSequence, and OnPointerUp cancels it. isMoving admits one move at a
 * time. LifterArm::boxpick and ForklifterLevel::boxDrop are set elsewhere and cleared by the move
 * that acts on them.
 */
#include "vehicles/forklifter_controller.h"

#include <algorithm>

#include "core/static_variables.h"
#include "core/tool_controls.h"
#include "levels/forklifter_level.h"
#include "platform/store/prefs.h"
#include "platform/time/clock.h"
#include "vehicles/forklifter_buttons.h"
#include "vehicles/lifter_arm.h"

namespace roadcrew {

void ForklifterController::OnToolReady() {
  if (ToolControls* shown = Controls()) {
    forklifterButtons = shown->gameObject().GetComponentInChildren<ForklifterButtons>(true);
  }
}

// The two buttons share one release: letting go of either stops the carriage.
void ForklifterController::LateUpdate() {
  const ToolInputs* inputs = Inputs();
  const bool up = inputs && inputs->liftUp;
  const bool down = inputs && inputs->liftDown;
  // Releases come before presses so that swapping up for down within one frame clears isMoving
  // first; otherwise the new press would be refused. If both are held and one is let go, the other
  // needs a fresh press, since its edge has already passed.
  if ((upHeld_ && !up) || (downHeld_ && !down)) OnPointerUp();
  if (up && !upHeld_) OnIncrementPointerDown();
  if (down && !downHeld_) OnDecrementPointerDown();
  upHeld_ = up;
  downHeld_ = down;
}

float ForklifterController::CarriageHeight() const {
  return lifterLeg ? lifterLeg->transform().LocalPosition().y : 0.0f;
}

void ForklifterController::SetCarriageHeight(float y) {
  rc::Transform& leg = lifterLeg->transform();
  glm::vec3 local = leg.LocalPosition();
  // The clamp lands an overshooting step exactly on the limit, which the equality test for the
  // drop relies on.
  local.y = std::clamp(y, minYLim, maxYLim);
  leg.SetLocalPosition(local);
}

void ForklifterController::OnIncrementPointerDown() {
  if (isMoving || !lifterLeg || CarriageHeight() >= maxYLim) return;
  StartMove(true, &ForklifterButtons::upUnpressed);
}

void ForklifterController::OnDecrementPointerDown() {
  if (isMoving || !lifterLeg || CarriageHeight() <= minYLim) return;
  StartMove(false, &ForklifterButtons::downUnpressed);
}

void ForklifterController::StartMove(bool isIncrementing,
                                     rc::Ref<rc::GameObject> ForklifterButtons::*unpressed) {
  StartCoroutine(MoveYPositionSequence(isIncrementing));
  // Stays set after the carriage reaches its end, so the button keeps its pressed look until
  // OnPointerUp.
  if (onceButton) return;
  if (ForklifterButtons* buttons = forklifterButtons.Get())
    rc::SetActive(buttons->*unpressed, false);
  onceButton = true;
}

void ForklifterController::OnPointerUp() {
  // A cancelled sequence never reaches its last lines, so isMoving is reset here and a release
  // before the bottom reports no drop.
  StopAllCoroutines();
  isMoving = false;
  if (ForklifterButtons* buttons = forklifterButtons.Get()) {
    rc::SetActive(buttons->upUnpressed, true);
    rc::SetActive(buttons->downUnpressed, true);
  }
  onceButton = false;
}

rc::Sequence ForklifterController::MoveYPositionSequence(bool isIncrementing) {
  isMoving = true;
  ForklifterButtons* buttons = forklifterButtons.Get();
  // Either direction consumes the pick. A drop that is pending at the same time waits for the next
  // move.
  if (LifterArm::boxpick) {
    if (buttons) rc::SetActive(buttons->upHand, false);
    onPropPicked.Raise();
    rc::SetActive(sprite, true);
    // LifterArm's delayed freeze checks this flag, so clearing it also keeps a forklift that has
    // begun lifting from being held.
    LifterArm::boxpick = false;
  } else if (ForklifterLevel::boxDrop) {
    if (buttons) rc::SetActive(buttons->downHand, false);
    // Outlives this move: a descent stopped halfway can still report the drop when a later press
    // finishes it.
    checkPropDrop = true;
    ForklifterLevel::boxDrop = false;
  }
  // With the default limits and speed, the full travel from 0.1 to 1.5 takes 2.8 seconds.
  while (lifterLeg && (isIncrementing ? CarriageHeight() < maxYLim : CarriageHeight() > minYLim)) {
    const float step = speed * rc::Time::deltaTime();
    SetCarriageHeight(CarriageHeight() + (isIncrementing ? step : -step));
    co_await rc::NextFrame();
  }
  isMoving = false;
  if (checkPropDrop && CarriageHeight() == minYLim && !once) {
    once = true;
    onPropDropped.Raise();
  }
}

rc::GameObject* ForklifterController::LiftButtons() const {
  return forklifterButtons ? &forklifterButtons->gameObject() : nullptr;
}

void ForklifterController::ShowLiftButtons() {
  if (rc::GameObject* group = LiftButtons()) group->SetActive(true);
  if (rc::Prefs::GetInt(StaticVariables::lifterUpHandShown) != 0) return;
  if (forklifterButtons) rc::SetActive(forklifterButtons->upHand, true);
  rc::Prefs::SetInt(StaticVariables::lifterUpHandShown, 1);
}

void ForklifterController::HideLiftButtons() {
  if (rc::GameObject* group = LiftButtons()) group->SetActive(false);
}

void ForklifterController::Describe(rc::TypeBuilder<ForklifterController>& t) {
  using C = ForklifterController;
  t.Field("lifterLeg", &C::lifterLeg)
      .Field("sprite", &C::sprite)
      .Field("speed", &C::speed)
      .Field("maxYLim", &C::maxYLim)
      .Field("minYLim", &C::minYLim)
      .Operation("OnIncrementPointerDown", &C::OnIncrementPointerDown)
      .Operation("OnDecrementPointerDown", &C::OnDecrementPointerDown)
      .Operation("OnPointerUp", &C::OnPointerUp);
}
RC_REGISTER_COMPONENT(ForklifterController)

}  // namespace roadcrew
