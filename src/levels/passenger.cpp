/*
 * Moves and poses a person through its own components, looked up on each call, so no state is kept
 * here between calls. For a walk, the path or the single place is set first, then StartWalking
 * gets the follower going whether or not it was enabled. Smoke and copies are handed back to the
 * caller, who hides or destroys them.
 */
#include "levels/passenger.h"

#include <spdlog/spdlog.h>

#include "core/car_components.h"
#include "platform/animation/animator.h"
#include "platform/scene/template.h"
#include "platform/vehicle/path_follower.h"

namespace roadcrew::passenger {

namespace {

rc::PathFollower* Walker(rc::GameObject& person) {
  return person.GetComponent<rc::PathFollower>();
}

void StartWalking(rc::PathFollower& follower) {
  // Enabling starts a follower that starts on enable; one already enabled is started here.
  if (follower.enabled()) {
    follower.StartFollowing();
  } else {
    follower.SetEnabled(true);
    // A follower with `startOnEnable` is already going by now, so it isn't started a second time.
    if (!follower.startOnEnable) follower.StartFollowing();
  }
}

}  // namespace

void Play(rc::GameObject& person, std::string_view state) {
  if (auto* animator = person.GetComponent<rc::Animator>()) animator->Play(state);
}

void WalkAlong(rc::GameObject& person, rc::GameObject& path) {
  rc::PathFollower* follower = Walker(person);
  if (!follower) return;
  follower->SetPath(&path);
  StartWalking(*follower);
}

void WalkTo(rc::GameObject& person, rc::Transform& place) {
  rc::PathFollower* follower = Walker(person);
  if (!follower) return;
  follower->SetWaypoints({&place});
  StartWalking(*follower);
}

void StopWalking(rc::GameObject& person) {
  rc::PathFollower* follower = Walker(person);
  if (!follower) return;
  follower->Stop();
  // Disabled as well as stopped, so the next walk goes through the enabling branch of
  // StartWalking.
  follower->SetEnabled(false);
}

void SitAt(rc::GameObject& person, const rc::Transform& seat) {
  person.transform().SetPositionAndRotation(seat.Position(), seat.Rotation());
  Play(person, "SittingIdle");
}

rc::GameObject* PuffSmoke(rc::GameObject& person) {
  auto* parts = person.GetComponent<PassengerComponents>();
  rc::GameObject* smoke = parts ? parts->passengeSmoke.Get() : nullptr;
  if (!smoke) return nullptr;
  // Taken off the person first, so hiding the person afterwards doesn't hide the smoke with it.
  smoke->transform().SetParent(nullptr, /*worldPositionStays=*/true);
  smoke->SetActive(true);
  return smoke;
}

rc::GameObject* CopyOf(rc::GameObject& person) {
  if (person.sourceTemplate().empty()) {
    spdlog::error("passenger '{}' was not built from a template, so it cannot be copied",
                  person.name());
    return nullptr;
  }
  std::string error;
  rc::TemplateRef templ = rc::LoadTemplate(person.sourceTemplate(), error);
  if (!templ) {
    spdlog::error("copying passenger '{}': {}", person.name(), error);
    return nullptr;
  }
  const rc::Transform& from = person.transform();
  rc::GameObject* copy = rc::Instantiate(templ, from.Position(), from.Rotation());
  // The copy is built without a parent, so the original's world scale becomes its local scale.
  if (copy) copy->transform().SetLocalScale(from.LossyScale());
  return copy;
}

}  // namespace roadcrew::passenger
