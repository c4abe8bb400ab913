// The campaign's route levels driven with the keyboard alone, every key through SDL's own
// event queue: W for gas, S to brake short of a corner, A and D held while the car points
// away from the next corner, as a person steers by eye, through every gate to the finish. The
// goal arrow lit over the road is always the next gate's: each comes on as the one before it
// vanishes.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "levels/keyboard_fixture.h"
#include "missions/mission_collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew::test {
namespace {

constexpr float kReached = 7.0f;      // m from a corner's centre: turn for the next one
constexpr float kCornerSpeed = 6.0f;  // m/s: braked to before a corner
constexpr float kLookAhead = 2.0f;    // s: how early before a corner the braking starts
constexpr float kDeadZone = 0.08f;    // radians either way the wheel is left straight

struct RouteLevel {
  const char* level;  // its template
  int gates;
};

void PrintTo(const RouteLevel& r, std::ostream* os) {
  *os << r.level;
}

class CampaignByKeys : public KeyboardLevelTest, public ::testing::WithParamInterface<RouteLevel> {
 protected:
  void SetUp() override {
    KeyboardLevelTest::SetUp();
    MissionCollider::OnEnteredCheckpoint.Add(this, [this] {
      ++gates_;
      litAtGates_.push_back(LitArrows());
    });
    MissionCollider::OnMissionCompleted.Add(this, [this] { ++completed_; });
  }
  void TearDown() override {
    MissionCollider::OnEnteredCheckpoint.RemoveAll(this);
    MissionCollider::OnMissionCompleted.RemoveAll(this);
    KeyboardLevelTest::TearDown();
  }

  // The goal arrows of the level shown now, by name.
  std::string LitArrows() const {
    std::string lit;
    const rc::Transform* mission = GameManager::Instance()->level->transform().Find("Mission");
    for (const rc::Transform* child : mission->Children()) {
      const rc::GameObject& go = child->gameObject();
      if (go.name().rfind("Arrow", 0) == 0 && go.activeSelf())
        lit += (lit.empty() ? "" : " ") + go.name();
    }
    return lit;
  }

  // The corners in order, then the finish pad.
  std::vector<glm::vec3> Targets() const {
    std::vector<glm::vec3> targets;
    rc::GameObject* level = GameManager::Instance()->level.Get();
    const rc::Transform* route = level->transform().Find("Route");
    for (const rc::Transform* corner : route->Children()) targets.push_back(corner->Position());
    targets.push_back(level->transform().Find("Mission/Finish")->Position());
    return targets;
  }

  // The keys a driver holds this frame on the way to `target`.
  std::set<SDL_Scancode> Keys(const rc::Transform& car, float speed, const glm::vec3& target,
                              bool corner) const {
    const glm::vec3 forward = car.Forward();
    const glm::vec3 to = target - car.Position();
    float error = std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z);
    error = std::remainder(error, 2.0f * 3.1415927f);
    std::set<SDL_Scancode> keys;
    const float distance = glm::length(glm::vec2(to.x, to.z));
    const bool brake = corner && speed > kCornerSpeed && distance < 8.0f + kLookAhead * speed;
    keys.insert(brake ? SDL_SCANCODE_S : SDL_SCANCODE_W);
    if (error > kDeadZone) keys.insert(SDL_SCANCODE_D);
    if (error < -kDeadZone) keys.insert(SDL_SCANCODE_A);
    return keys;
  }

  int gates_ = 0;
  int completed_ = 0;
  std::vector<std::string> litAtGates_;  // the arrows shown as each gate was entered
};

TEST_P(CampaignByKeys, WSAndDDriveEveryGateToTheFinish) {
  const RouteLevel& r = GetParam();
  PlayFromTheMenu(r.level);
  if (HasFatalFailure()) return;
  RunFor(1.0);
  const std::vector<glm::vec3> targets = Targets();
  std::size_t next = 0;
  const auto driven = [&] {
    const rc::VehicleController* car = rc::VehicleController::ActivePlayerVehicle();
    if (!car || completed_ > 0) return completed_ > 0;
    const rc::Transform& at = car->transform();
    const glm::vec3 gap = targets[next] - at.Position();
    const bool corner = next + 1 < targets.size();
    if (corner && glm::length(glm::vec2(gap.x, gap.z)) < kReached) ++next;
    Hold(Keys(at, car->Speed(), targets[next], next + 1 < targets.size()));
    return false;
  };
  ASSERT_TRUE(RunUntil(driven, 150.0))
      << "heading for target " << next << " of " << targets.size() << " at (" << targets[next].x
      << ", " << targets[next].z << "), the car at ("
      << rc::VehicleController::ActivePlayerVehicle()->transform().Position().x << ", "
      << rc::VehicleController::ActivePlayerVehicle()->transform().Position().z << "), " << gates_
      << " gates";
  Hold({});
  EXPECT_EQ(gates_, r.gates);
  EXPECT_EQ(completed_, 1);
  for (int gate = 1; gate <= static_cast<int>(litAtGates_.size()); ++gate) {
    EXPECT_EQ(litAtGates_[static_cast<size_t>(gate - 1)], "Arrow" + std::to_string(gate))
        << "the arrows shown at gate " << gate;
  }
}

const RouteLevel kRouteLevels[] = {
    {"levels/SuburbLoop", 2},  {"levels/ForestTrail", 3},  {"levels/HarbourRoad", 3},
    {"levels/HospitalRun", 3}, {"levels/MountainPass", 3},
};

INSTANTIATE_TEST_SUITE_P(Levels, CampaignByKeys, ::testing::ValuesIn(kRouteLevels),
                         [](const auto& info) {
                           const std::string level = info.param.level;
                           return level.substr(level.rfind('/') + 1);
                         });

}  // namespace
}  // namespace roadcrew::test
