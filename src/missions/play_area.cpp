/*
 * Watches the current vehicle each frame and puts it back at a remembered pose when it is lost.
 * Update hands the vehicle to Lost, which runs two timers, and starts the Recover coroutine, which
 * fades, calls SetBack and then waits before watching resumes. Checkpoint events and a change of
 * vehicle refresh the pose; the mission's end stops the watch through over_.
 */
#include "missions/play_area.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "core/game_manager.h"
#include "core/hud.h"
#include "core/level_progress.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/drive_customizations.h"

namespace roadcrew {

namespace {

constexpr float kTippedUp = 0.5f;        // the vehicle's up axis below this (60°): tipped over
constexpr double kFadeSeconds = 0.5;     // the screen is black this long after the fade starts
constexpr float kSetDownHeight = 0.15f;  // m above the remembered pose, to settle onto
constexpr double kSettleSeconds = 1.0;   // before another recovery may start

// Degrees about +y from the forward axis: facing +z gives 0, facing +x gives 90. Pitch and roll
// are left out, which is why SetBack puts the vehicle upright.
float HeadingOf(const rc::Transform& t) {
  const glm::vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

void PlayArea::Describe(rc::TypeBuilder<PlayArea>& t) {
  t.Field("areas", &PlayArea::areas)
      .Field("floor", &PlayArea::floor)
      .Field("tippedSeconds", &PlayArea::tippedSeconds)
      .Field("outsideSeconds", &PlayArea::outsideSeconds);
}
RC_REGISTER_COMPONENT(PlayArea)

void PlayArea::OnEnable() {
  // Each Add here has its Remove in OnDisable; keep the two lists alike.
  MissionCollider::OnEnteredCheckpoint.Add(this, &PlayArea::OnCheckpoint);
  MissionCollider::OnMissionCompleted.Add(this, &PlayArea::OnMissionOver);
  MissionCollider::OnMissionFailed.Add(this, &PlayArea::OnMissionOver);
  HudEvents::OnMissionComplete.Add(this, &PlayArea::OnMissionOver);
}

void PlayArea::OnDisable() {
  MissionCollider::OnEnteredCheckpoint.Remove(this, &PlayArea::OnCheckpoint);
  MissionCollider::OnMissionCompleted.Remove(this, &PlayArea::OnMissionOver);
  MissionCollider::OnMissionFailed.Remove(this, &PlayArea::OnMissionOver);
  HudEvents::OnMissionComplete.Remove(this, &PlayArea::OnMissionOver);
}

bool PlayArea::Contains(glm::vec3 world) const {
  const glm::vec3 local = transform().InverseTransformPoint(world);
  for (const glm::vec4& a : areas) {
    // Sizes are halved around the centre and edges count as inside: (10, 20, 8, 40) covers x 6 to
    // 14 and z 0 to 40 in this object's frame.
    if (std::abs(local.x - a.x) <= a.z * 0.5f && std::abs(local.z - a.y) <= a.w * 0.5f) {
      return true;
    }
  }
  return false;
}

void PlayArea::RememberPose(rc::GameObject& vehicle) {
  tracked_ = &vehicle;
  restorePosition_ = vehicle.transform().Position();
  restoreHeading_ = HeadingOf(vehicle.transform());
  tipped_ = outside_ = 0.0f;
}

void PlayArea::OnCheckpoint() {
  GameManager* manager = GameManager::Instance();
  if (manager && manager->player) RememberPose(*manager->player);
}

// Nothing in this class clears the flag again, and several events may set it for the same ending
// without harm.
void PlayArea::OnMissionOver() {
  over_ = true;
}

// Out of every rectangle for a moment, below the floor, or tipped over for a while.
bool PlayArea::Lost(rc::GameObject& vehicle) {
  const rc::Transform& t = vehicle.transform();
  const float dt = rc::Time::deltaTime();
  // A fall needs no waiting time, and the timers are left as they are.
  if (t.Position().y < floor) return true;
  // The time must be unbroken: one frame inside a rectangle, or upright for the other timer,
  // starts the count again from zero.
  outside_ = Contains(t.Position()) ? 0.0f : outside_ + dt;
  tipped_ = t.Up().y < kTippedUp ? tipped_ + dt : 0.0f;
  return outside_ > outsideSeconds || tipped_ > tippedSeconds;
}

void PlayArea::Update() {
  if (over_ || recovering_) return;
  GameManager* manager = GameManager::Instance();
  rc::GameObject* vehicle = manager ? manager->player.Get() : nullptr;
  if (!vehicle) return;
  // A vehicle handed over (or just spawned) starts from where it stands.
  if (tracked_.Get() != vehicle) RememberPose(*vehicle);
  if (Lost(*vehicle)) StartCoroutine(Recover(vehicle));
}

rc::Sequence PlayArea::Recover(rc::Ref<rc::GameObject> vehicle) {
  recovering_ = true;
  spdlog::info("PlayArea: {} is off the road; setting it back", vehicle->name());
  if (Hud* hud = FindHud()) hud->FadeInFadeOut();
  co_await rc::Seconds(kFadeSeconds);
  // Checked again after the wait, since the vehicle may have been destroyed or the mission may
  // have ended during the fade.
  if (vehicle && !over_) SetBack(*vehicle);
  co_await rc::Seconds(kSettleSeconds);
  // Update leaves the timers alone during a recovery, so they still hold old values; from zero the
  // vehicle gets its full grace time again.
  tipped_ = outside_ = 0.0f;
  recovering_ = false;
}

void PlayArea::SetBack(rc::GameObject& vehicle) {
  ++LevelRun::Current().setBacks;
  if (auto* drive = DriveCustomizations_H::Instance()) drive->AllDriveInputsZero();
  const glm::vec3 at = restorePosition_ + glm::vec3(0.0f, kSetDownHeight, 0.0f);
  const glm::quat facing = glm::angleAxis(glm::radians(restoreHeading_), glm::vec3(0, 1, 0));
  if (auto* body = vehicle.GetComponent<rc::Rigidbody>()) {
    body->SetPosition(at);
    body->SetRotation(facing);
    // Both velocities are cleared, or the vehicle would carry its fall or roll into the restored
    // pose.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  } else {
    vehicle.transform().SetPositionAndRotation(at, facing);
  }
}

}  // namespace roadcrew
