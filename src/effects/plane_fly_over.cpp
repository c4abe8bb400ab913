/*
 * Plays one fixed animator state on the aeroplane whenever PassengerPickDropLevel raises
 * OnDropEnd, listening only between OnEnable and OnDisable.
 */
#include "effects/plane_fly_over.h"

#include <spdlog/spdlog.h>

#include "levels/passenger_pick_drop_level.h"
#include "platform/animation/animator.h"

namespace roadcrew {

void PlayPlaneAnimation::OnEnable() {
  PassengerPickDropLevel::OnDropEnd.Add(this, &PlayPlaneAnimation::PlaneAnimation);
}

void PlayPlaneAnimation::OnDisable() {
  PassengerPickDropLevel::OnDropEnd.Remove(this, &PlayPlaneAnimation::PlaneAnimation);
}

void PlayPlaneAnimation::PlaneAnimation() {
  // Looked up at each event, so an aeroplane assigned or given its animator after OnEnable still
  // flies, and a missing one costs only a warning.
  auto* animator = aeroplane ? aeroplane->GetComponent<rc::Animator>() : nullptr;
  if (!animator) {
    spdlog::warn("{}: no aeroplane with an animator to fly", gameObject().name());
    return;
  }
  animator->Play(kState);
}

void PlayPlaneAnimation::Describe(rc::TypeBuilder<PlayPlaneAnimation>& t) {
  t.Field("aeroplane", &PlayPlaneAnimation::aeroplane)
      .Operation("PlaneAnimation", &PlayPlaneAnimation::PlaneAnimation);
}
RC_REGISTER_COMPONENT(PlayPlaneAnimation)

}  // namespace roadcrew
