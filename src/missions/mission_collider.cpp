/*
 * Turns the volumes a vehicle drives into into mission events and effects. OnTriggerEnter picks a
 * branch by the volume's tag; the branches raise static events that the level scripts listen to,
 * and many also stop the vehicle through its drag. The player references are shared by all of this
 * and are read after a delay, on a hand-over, or on first need. The numbered checkpoint events
 * depend on LevelControl's shared counter.
 */
#include "missions/mission_collider.h"

#include <spdlog/spdlog.h>

#include "core/game_manager.h"
#include "core/level_control.h"
#include "core/sound_manager.h"
#include "hud/gameplay_ui_controller.h"
#include "missions/coin_components.h"
#include "platform/animation/animator.h"
#include "platform/vehicle/path_follower.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/drive_customizations.h"

namespace roadcrew {

namespace {
constexpr double kRefsDelaySeconds = 1.0;
constexpr float kPropPushPerSpeed = 500.0f;  ///< newtons per m/s of the vehicle's speed
constexpr float kRollerDrag = 5.0f;
constexpr float kRollerMaximumSpeed = 5.0f;  ///< km/h
constexpr int kCoinReward = 100;
}  // namespace

// Only the collider goes off, so the volume cannot trigger again while its object and visuals stay
// active.
void DisableVolume(rc::GameObject& volume) {
  if (auto* collider = volume.GetComponent<rc::Collider>()) collider->SetEnabled(false);
}

void MissionCollider::Start() {
  Invoke("GettingPlayerRefs", kRefsDelaySeconds);
}

// Overwrites all three references together, so they describe the same vehicle; with no manager or
// player they become null. HandPlayerVehicle calls it after naming the new player.
void MissionCollider::GettingPlayerRefs() {
  GameManager* manager = GameManager::Instance();
  player = manager ? manager->player.Get() : nullptr;
  playerRb = player ? player->GetComponent<rc::Rigidbody>() : nullptr;
  playerCarComponents = player ? player->GetComponent<CarComponents>() : nullptr;
}

bool MissionCollider::HasVehicleRefs() const {
  return player && playerRb && playerCarComponents;
}

void MissionCollider::SetDrag(float drag) {
  if (playerRb) playerRb->drag = drag;
}

// Zeroes the inputs and raises the drag, so the vehicle slows down over time instead of halting at
// once. Nothing in this class puts the former drag back.
void MissionCollider::StopVehicle() {
  if (auto* drive = DriveCustomizations_H::Instance()) {
    drive->AllDriveInputsZero();
    drive->TurnOffSkidSound();
  }
  if (playerCarComponents) SetDrag(playerCarComponents->stoppingDrag);
}

void MissionCollider::OnTriggerEnter(rc::Collider& other) {
  rc::GameObject& volume = other.gameObject();
  const std::string& tag = volume.tag();
  // A volume entered before the delayed look-up (the first second, or just
  // after a vehicle hand-over) still acts on the vehicle it belongs to.
  if (!HasVehicleRefs()) GettingPlayerRefs();

  // Tags are compared in turn and at most one branch runs; a volume with another tag has no
  // effect.
  if (tag == "MissionComplete") {
    OnMissionCompleted.Raise();
    if (playerCarComponents) SetDrag(playerCarComponents->stoppingDrag);
    if (auto* drive = DriveCustomizations_H::Instance()) drive->CameraEndingDirection();
    DisableVolume(volume);
  } else if (tag == "MissionFail") {
    DisableVolume(volume);
    OnMissionFailed.Raise();
  } else if (tag == "AttachTrailer") {
    OnEnteredAttachTrailerTrigger.Raise();
    if (playerCarComponents) SetDrag(playerCarComponents->stoppingDrag);
    LevelControl::reverseLevel = false;
    DisableVolume(volume);
  } else if (tag == "AccidentCarPick") {
    StopVehicle();
    // The volume is disabled before the event is raised, so it is already off when the level's
    // handlers run.
    DisableVolume(volume);
    OnEnteredAccidentCarPickTrigger.Raise();
  } else if (tag == "PassengerTrigger") {
    StopVehicle();
    OnEnteredPassengerTrigger.Raise();
    DisableVolume(volume);
  } else if (tag == "DropAsphalt") {
    OnEnteredDropAsphaltTrigger.Raise();
    StopVehicle();
    volume.SetActive(false);
  } else if (tag == "StartRollerTrigger") {
    OnEnteredStartRollerTrigger.Raise();
    if (auto* drive = DriveCustomizations_H::Instance()) drive->TurnOffSkidSound();
    // The fixed roller drag and the speed cap slow the vehicle but leave its inputs alone, unlike
    // StopVehicle, so it can still be driven.
    SetDrag(kRollerDrag);
    if (player) {
      if (auto* vehicle = player->GetComponent<rc::VehicleController>()) {
        vehicle->maximumSpeed = kRollerMaximumSpeed;
      }
    }
    volume.SetActive(false);
  } else if (tag == "CraneCarPickTrigger") {
    StopVehicle();
    OnEnteredCraneCarPickTrigger.Raise();
  } else if (tag == "FireTruckStart") {
    StopVehicle();
    DisableVolume(volume);
    OnEnteredStartFireTruckTrigger.Raise();
  } else if (tag == "Checkpoint") {
    // This general event goes out for each checkpoint entered, before CheckpointRule raises the
    // numbered one and moves the counter on.
    OnEnteredCheckpoint.Raise();
    StopVehicle();
    CheckpointRule();
  } else if (tag == "Coin") {
    PickCoin(volume, other);
  } else if (tag == "NPCRagdoll") {
    HitPedestrian(volume);
  } else if (tag == "MovableProp") {
    PushProp(volume);
  }
}

// Maps the counter to an event and then advances it: at 1 the first-checkpoint event is raised and
// the counter becomes 2. Handlers run before the increment, so they still see their own number. A
// value outside 1 to 3 raises nothing and stays unchanged.
void MissionCollider::CheckpointRule() {
  switch (LevelControl::checkpointCounter) {
    case 1:
      OnEnteredFirstCheckpoint.Raise();
      break;
    case 2:
      OnEnteredSecondCheckpoint.Raise();
      break;
    case 3:
      OnEnteredThirdCheckpoint.Raise();
      break;
    default:
      return;
  }
  ++LevelControl::checkpointCounter;
}

void MissionCollider::PickCoin(rc::GameObject& coin, rc::Collider& collider) {
  if (auto* pickup = coin.GetComponent<CoinComponents>()) pickup->CoinPicked();
  if (auto* sound = SoundManager::Instance()) sound->PlayEffectSound(sound->coinAudio);
  // The coin stays active for about a second while it animates, so its collider goes off at once
  // to keep it from being collected twice.
  collider.SetEnabled(false);
  if (auto* ui = GameplayUIController::Instance()) {
    ui->AddCoins(kCoinReward);
    ui->UpdateCoins();
  }
}

void MissionCollider::HitPedestrian(rc::GameObject& character) {
  // With the animator off, animation no longer sets the character's pose; the follower is then
  // stopped before it is removed, so the character leaves its path.
  if (auto* animator = character.GetComponent<rc::Animator>()) animator->SetEnabled(false);
  if (auto* follower = character.GetComponent<rc::PathFollower>()) {
    follower->Stop();
    rc::Destroy(follower);
  }
  if (auto* ui = GameplayUIController::Instance()) ui->MissionFailed();
}

// Readies a prop for being knocked away: it gets a body if it has none, one push scaled by the
// vehicle's speed, and a solid collider. With no vehicle body the speed counts as 0, so the prop
// is freed but not pushed.
void MissionCollider::PushProp(rc::GameObject& prop) {
  auto* body = prop.GetComponent<rc::Rigidbody>();
  if (!body) body = prop.AddComponent<rc::Rigidbody>();
  body->interpolation = rc::RigidbodyInterpolation::Interpolate;
  const float speed = playerRb ? glm::length(playerRb->velocity()) : 0.0f;
  // Away from the vehicle, in the prop's own axes (Adforce pushes in those).
  const glm::vec3 away = prop.transform().Position() - transform().Position();
  Adforce(*body, prop.transform().InverseTransformDirection(away), speed * kPropPushPerSpeed);
  // The prop is a trigger until it is hit; from here on it collides as a solid object.
  if (auto* collider = prop.GetComponent<rc::Collider>()) collider->isTrigger = false;
}

// Gravity is turned on and the constraints are lifted so that a prop held in place can fall and
// tumble. The vertical part of the direction is dropped and its length is kept, so distance scales
// the push: direction (0, 1, 2) at 10 m/s gives power 5000, and a 0.02 s step gives (0, 0, 200).
void MissionCollider::Adforce(rc::Rigidbody& rb, glm::vec3 direction, float power) {
  rb.useGravity = true;
  rb.constraints = rc::RigidbodyConstraints::None;
  rb.AddRelativeForce(glm::vec3(direction.x, 0.0f, direction.z) * power * rc::Time::deltaTime(),
                      rc::ForceMode::Force);
}

void MissionCollider::Describe(rc::TypeBuilder<MissionCollider>& t) {
  t.Field("player", &MissionCollider::player)
      .Field("playerRb", &MissionCollider::playerRb)
      .Field("playerCarComponents", &MissionCollider::playerCarComponents)
      .Operation("GettingPlayerRefs", &MissionCollider::GettingPlayerRefs);
}
RC_REGISTER_COMPONENT(MissionCollider)

}  // namespace roadcrew
