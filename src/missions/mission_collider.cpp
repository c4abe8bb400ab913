/*
 * Turns trigger entries on the vehicle into calls of the handler registered for the volume's tag.
 * Start schedules a look-up of the vehicle references, and OnTriggerEnter repeats it when one of
 * them is missing. Handlers then act on the vehicle through StopVehicle, SetDrag and Adforce.
 */
#include "missions/mission_collider.h"

#include "missions/mission_goals.h"
#include "missions/trigger_tags.h"
#include "platform/time/clock.h"
#include "vehicles/drive_customizations.h"

namespace roadcrew {

namespace {
constexpr double kRefsDelaySeconds = 1.0;
}  // namespace

void DisableVolume(rc::GameObject& volume) {
  if (auto* collider = volume.GetComponent<rc::Collider>()) collider->SetEnabled(false);
}

void MissionCollider::Start() {
  Invoke("GettingPlayerRefs", kRefsDelaySeconds);
}

void MissionCollider::OnMissionContext(MissionContext& context) {
  context_ = &context;
}

// Rewrites all three references on each call, so without a context or a player they become null
// instead of pointing at an earlier vehicle.
void MissionCollider::GettingPlayerRefs() {
  MissionContext* context = context_.Get();
  player = context ? context->player.Get() : nullptr;
  playerRb = player ? player->GetComponent<rc::Rigidbody>() : nullptr;
  playerCarComponents = player ? player->GetComponent<CarComponents>() : nullptr;
}

bool MissionCollider::HasVehicleRefs() const {
  return player && playerRb && playerCarComponents;
}

void MissionCollider::SetDrag(float drag) {
  if (playerRb) playerRb->drag = drag;
}

void MissionCollider::StopVehicle() {
  if (auto* drive = DriveCustomizations_H::Instance()) {
    drive->AllDriveInputsZero();
    drive->TurnOffSkidSound();
  }
  // Without CarComponents the drag stays as it was, though the inputs are still zeroed.
  if (playerCarComponents) SetDrag(playerCarComponents->stoppingDrag);
}

void MissionCollider::OnTriggerEnter(rc::Collider& other) {
  const TriggerTag* tag = TriggerTags::Find(other.gameObject().tag());
  if (!tag) return;
  // A volume entered before the delayed look-up (the first second, or just
  // after a vehicle hand-over) still acts on the vehicle it belongs to.
  if (!HasVehicleRefs()) GettingPlayerRefs();
  // Recorded before the handler runs, so whatever the handler's event sets off already sees this
  // goal as reached.
  if (tag->goal > 0) MissionGoals::Reached(other.gameObject());
  TriggerEntry entry{*this, other.gameObject(), other};
  tag->enter(entry);
}

// The length of direction counts as well: (3, 5, 4) loses its y and pushes with 5 × power × frame
// time.
void MissionCollider::Adforce(rc::Rigidbody& rb, glm::vec3 direction, float power) {
  rb.useGravity = true;
  rb.constraints = rc::RigidbodyConstraints::None;
  rb.AddRelativeForce(glm::vec3(direction.x, 0.0f, direction.z) * power * rc::Time::deltaTime(),
                      rc::ForceMode::Force);
}

// The operation name matches the string Start passes to Invoke; change both together.
void MissionCollider::Describe(rc::TypeBuilder<MissionCollider>& t) {
  t.Field("player", &MissionCollider::player)
      .Field("playerRb", &MissionCollider::playerRb)
      .Field("playerCarComponents", &MissionCollider::playerCarComponents)
      .Operation("GettingPlayerRefs", &MissionCollider::GettingPlayerRefs);
}
RC_REGISTER_COMPONENT(MissionCollider)

}  // namespace roadcrew
