/*
 * Start records every listed car that has a path follower, with its speed at that moment as its
 * cruising speed. Update then sets each follower's speed every frame, to nought or to that
 * cruising speed, so a speed written elsewhere does not last.
 */
#include "traffic/traffic_spacing.h"

#include <cmath>

#include "traffic/traffic_controller.h"

namespace roadcrew {

namespace {
constexpr float kSameWay = 0.5f;  // cosine: cars heading within 60 degrees share a lane
}  // namespace

void TrafficSpacing::Start() {
  auto* traffic = GetComponent<TrafficController>();
  if (!traffic) return;
  for (const auto& car : traffic->trafficCars) {
    auto* follower = car ? car->GetComponent<rc::PathFollower>() : nullptr;
    if (follower) cars_.push_back({follower, follower->speed});
  }
}

// Splits the offset to another car into a part along this car's heading and a part aside. With the
// defaults, a car 5 m ahead and 1.5 m aside blocks; one 8 m ahead or 2 m aside does not.
bool TrafficSpacing::Blocked(const rc::Transform& car) const {
  const glm::vec3 here = car.Position();
  const glm::vec3 forward = car.Forward();
  for (const Car& other : cars_) {
    if (!other.follower || &other.follower->transform() == &car) continue;
    if (!other.follower->gameObject().activeInHierarchy()) continue;  // cleared from the street
    const rc::Transform& ahead = other.follower->transform();
    const glm::vec3 to = ahead.Position() - here;
    const float along = glm::dot(to, forward);
    // Cars behind are passed over, so a leader does not stop for its follower.
    if (along <= 0.0f || along > gap) continue;
    if (glm::dot(ahead.Forward(), forward) < kSameWay) continue;
    const float aside = glm::length(to - forward * along);
    if (aside < laneWidth) return true;
  }
  return false;
}

void TrafficSpacing::Update() {
  for (Car& car : cars_) {
    if (!car.follower) continue;
    car.follower->speed = Blocked(car.follower->transform()) ? 0.0f : car.cruise;
  }
}

void TrafficSpacing::Describe(rc::TypeBuilder<TrafficSpacing>& t) {
  t.Field("gap", &TrafficSpacing::gap).Field("laneWidth", &TrafficSpacing::laneWidth);
}
RC_REGISTER_COMPONENT(TrafficSpacing)

}  // namespace roadcrew
