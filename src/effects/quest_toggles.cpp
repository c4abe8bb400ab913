/*
 * Switches scene objects on or off in answer to mission events, to enabling and disabling, or to a
 * delay. The marker component subscribes to a list of static events while it is enabled, and an
 * event starts a coroutine that animates two scales by frame time before deactivating its own
 * object. The other components act from their enable and disable callbacks, and the timed one
 * schedules its deactivation by method name.
 */
#include "effects/quest_toggles.h"

#include <algorithm>

#include "missions/mission_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/clock.h"

namespace roadcrew {

namespace {

constexpr float kGrowSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.2f;
// Added to each axis of the glow's scale, not multiplied: a scale of 1 swells to 1.05 and one of
// 0.2 to 0.25.
constexpr float kSwell = 0.05f;

// The mission steps a goal marker vanishes on.
rc::StaticEvent* const kSteps[] = {
    &MissionCollider::OnMissionCompleted,
    &MissionCollider::OnEnteredAttachTrailerTrigger,
    &MissionCollider::OnEnteredAccidentCarPickTrigger,
    &MissionCollider::OnEnteredPassengerTrigger,
    &MissionCollider::OnEnteredCraneCarPickTrigger,
    &MissionCollider::OnEnteredStartFireTruckTrigger,
    &MissionCollider::OnEnteredCheckpoint,
};

void SetScale(const rc::Ref<rc::GameObject>& go, const glm::vec3& scale) {
  if (go) go->transform().SetLocalScale(scale);
}

glm::vec3 ScaleOf(const rc::Ref<rc::GameObject>& go) {
  return go ? go->transform().LocalScale() : glm::vec3(0.0f);
}

}  // namespace

void TurnOffOnQuestComplete::OnEnable() {
  for (rc::StaticEvent* step : kSteps) step->Add(this, &TurnOffOnQuestComplete::TurnOff);
}

void TurnOffOnQuestComplete::OnDisable() {
  // Walks the same list as OnEnable, so no static event keeps a handler on a disabled component.
  for (rc::StaticEvent* step : kSteps) step->Remove(this, &TurnOffOnQuestComplete::TurnOff);
}

void TurnOffOnQuestComplete::TurnOff() {
  StartCoroutine(TurnOffSequence());
}

// Each step eases from where the scales stand, so the swell and the arrow's shrink ease out.
rc::Sequence TurnOffOnQuestComplete::TurnOffSequence() {
  if (square) {
    for (auto* renderer : square->GetComponentsInChildren<rc::MeshRenderer>(true)) {
      renderer->SetEnabled(false);
    }
  }
  float elapsed = 0.0f;
  // Fixed before the loop, because the scale it is read from changes every frame and would
  // otherwise carry the goal along with it.
  glm::vec3 target = ScaleOf(particles) + glm::vec3(kSwell);
  while (elapsed < kGrowSeconds) {
    // The factor 2 stands for 1 / kGrowSeconds, so the two must change together.
    const float k = std::clamp(elapsed * 2.0f, 0.0f, 1.0f);
    // With frames of 0.05 s, k runs 0, 0.1, 0.2, and the gap left to the target falls to 1, 0.9,
    // then 0.72 of its first size.
    SetScale(particles, glm::mix(ScaleOf(particles), target, k));
    SetScale(arrow, glm::mix(ScaleOf(arrow), glm::vec3(0.0f), k));
    elapsed += rc::Time::deltaTime();
    co_await rc::NextFrame();
  }
  // Inside the loop k stays below 1, so the exact target is set here.
  SetScale(particles, target);
  elapsed = 0.0f;
  target = glm::vec3(0.0f);
  while (elapsed < kShrinkSeconds) {
    const float k = std::clamp(elapsed / kShrinkSeconds, 0.0f, 1.0f);
    SetScale(particles, glm::mix(ScaleOf(particles), target, k));
    elapsed += rc::Time::deltaTime();
    co_await rc::NextFrame();
  }
  SetScale(particles, glm::vec3(0.0f));
  gameObject().SetActive(false);
}

void TurnOffOnQuestComplete::Describe(rc::TypeBuilder<TurnOffOnQuestComplete>& t) {
  t.Field("particles", &TurnOffOnQuestComplete::particles)
      .Field("square", &TurnOffOnQuestComplete::square)
      .Field("arrow", &TurnOffOnQuestComplete::arrow)
      .Operation("TurnOff", &TurnOffOnQuestComplete::TurnOff);
}
RC_REGISTER_COMPONENT(TurnOffOnQuestComplete)

void TurnOnOffOnEnableDisable::OnEnable() {
  // With the flag off the other object is left as it stands, whatever the state field says.
  if (useOnEnable) rc::SetActive(object_, onEnableState);
}

void TurnOnOffOnEnableDisable::OnDisable() {
  if (useOnDisable) rc::SetActive(object_, onDisableState);
}

void TurnOnOffOnEnableDisable::Describe(rc::TypeBuilder<TurnOnOffOnEnableDisable>& t) {
  using T = TurnOnOffOnEnableDisable;
  t.Field("object_", &T::object_)
      .Field("useOnDisable", &T::useOnDisable)
      .Field("onDisableState", &T::onDisableState)
      .Field("useOnEnable", &T::useOnEnable)
      .Field("onEnableState", &T::onEnableState);
}
RC_REGISTER_COMPONENT(TurnOnOffOnEnableDisable)

void OnEnableDisableEventCallerNew::Describe(rc::TypeBuilder<OnEnableDisableEventCallerNew>& t) {
  t.Field("OnEnableEvent", &OnEnableDisableEventCallerNew::OnEnableEvent)
      .Field("OnDisableEvent", &OnEnableDisableEventCallerNew::OnDisableEvent);
}
RC_REGISTER_COMPONENT(OnEnableDisableEventCallerNew)

void DeactivateByTime::OnEnable() {
  Invoke("DeactivateThis", DeactivateTime);
}

void DeactivateByTime::OnDisable() {
  // Drops the pending call under the same name it was scheduled with. An object disabled early and
  // enabled again then gets the full delay, not what was left of the first.
  CancelInvoke("DeactivateThis");
}

void DeactivateByTime::DeactivateThis() {
  gameObject().SetActive(false);
}

void DeactivateByTime::Describe(rc::TypeBuilder<DeactivateByTime>& t) {
  t.Field("DeactivateTime", &DeactivateByTime::DeactivateTime)
      .Operation("DeactivateThis", &DeactivateByTime::DeactivateThis);
}
RC_REGISTER_COMPONENT(DeactivateByTime)

}  // namespace roadcrew
