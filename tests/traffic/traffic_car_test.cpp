// Traffic cars on a straight path through a signal's check volume, the way cross traffic meets
// a junction: they wait there while the signal shows green (with their wheels still) and go on
// when the green is over; on yellow, on red and at an angle they drive through; a car that
// arrives in the last second of green waits only for the next colour; the player's touch stops
// a car for good, and the cars behind it queue instead of driving through it until the player
// has driven off and the car is cleared from the street.

#include <gtest/gtest.h>

#include <functional>

#include "traffic/rotate_tyres.h"
#include "traffic/signal_controller.h"
#include "traffic/traffic_car_collider.h"
#include "traffic/traffic_controller.h"
#include "traffic/traffic_spacing.h"
#include "traffic_fixture.h"

namespace roadcrew {
namespace {

constexpr float kVolumeZ = 20.0f;  // m along the yard
constexpr float kCarSpeed = 8.0f;  // m/s, the templates' own
constexpr float kStill = 0.02f;    // m a frame: standing

class TrafficCar : public test::TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    rc::GameObject* head = Spawn("props/TrafficSignal", {6.0f, 0.0f, kVolumeZ + 4.0f});
    ASSERT_NE(head, nullptr);
    signal_ = head->GetComponent<SignalController>();
    Step(1);
  }

  /// A traffic car heading `yaw` degrees off +z, starting `before` metres short of the check
  /// volume (along its heading), on a straight path well past it.
  rc::GameObject* Car(float before, float yaw = 0.0f, const char* paint = "Red") {
    const glm::vec3 heading =
        glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 volume(0.0f, 0.0f, kVolumeZ);
    const glm::vec3 start = volume - heading * before;
    rc::GameObject* car = Spawn(std::string("props/TrafficCar") + paint, start, yaw);
    car->GetComponent<TrafficCarCollider>()->signal_ = signal_;
    auto* follower = car->GetComponent<rc::PathFollower>();
    follower->SetPath(Path({start, volume + heading * 200.0f}));
    follower->StartFollowing();
    return car;
  }

  rc::GameObject* Volume() { return Spawn("props/SignalCheck", {0.0f, 0.0f, kVolumeZ}); }

  /// The cars as one junction's traffic, keeping their distance.
  void Traffic(const std::vector<rc::GameObject*>& cars) {
    rc::GameObject* junction = world().CreateGameObject("Junction");
    auto* traffic = junction->AddComponent<TrafficController>();
    for (rc::GameObject* car : cars) traffic->trafficCars.emplace_back(car);
    junction->AddComponent<TrafficSpacing>();
  }

  /// Runs until the signal shows `colour` with `seconds` on its countdown.
  void WaitFor(bool SignalController::*colour, int seconds) {
    ASSERT_TRUE(
        RunUntil([&] { return signal_->*colour && signal_->currentTime == seconds; }, 40.0));
  }

  /// Seconds `car` stood still over the next `seconds`.
  double StillFor(rc::GameObject& car, double seconds) {
    double still = 0.0;
    glm::vec3 last = car.transform().Position();
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      Step(1);
      const glm::vec3 now = car.transform().Position();
      if (glm::distance(now, last) < kStill) still += kFrame;
      last = now;
    }
    return still;
  }

  static int WheelsTurning(rc::GameObject& car) {
    int turning = 0;
    for (RotateTyres* wheel : car.GetComponentsInChildren<RotateTyres>(true)) {
      turning += wheel->enabled() ? 1 : 0;
    }
    return turning;
  }

  SignalController* signal_ = nullptr;
};

TEST_F(TrafficCar, WaitsAtTheCheckVolumeWhileGreenWithItsWheelsStill) {
  Volume();
  WaitFor(&SignalController::isGreen, 7);
  rc::GameObject* car = Car(5.5f);  // in the volume within the second that shows "07"
  ASSERT_TRUE(RunUntil([&] { return WheelsTurning(*car) == 0; }, 2.0)) << "it never stopped";
  EXPECT_EQ(signal_->currentTime, 7);
  const float stoppedAt = Where(*car).z;
  EXPECT_LT(stoppedAt, kVolumeZ) << "it waits at the volume, short of the junction";
  EXPECT_GT(StillFor(*car, 6.5), 6.5 - 0.2) << "seven seconds' wait";
  EXPECT_TRUE(signal_->isGreen);
  RunUntil([&] { return WheelsTurning(*car) == 4; }, 1.0);
  EXPECT_EQ(WheelsTurning(*car), 4) << "its wheels turn again";
  Run(2.0);
  EXPECT_GT(Where(*car).z, stoppedAt + 10.0f) << "on its way once the wait is over";
}

TEST_F(TrafficCar, DrivesThroughOnYellowOnRedAndAtAnAngle) {
  const struct {
    const char* what;
    bool SignalController::*colour;
    int seconds;
    float yaw;
  } cases[] = {
      {"red", &SignalController::isRed, 6, 0.0f},
      // In the last second before green: it is still inside when the signal turns green.
      {"yellow before green", &SignalController::isYellow, 0, 0.0f},
      {"green, 30 degrees off the volume's facing", &SignalController::isGreen, 7, 30.0f},
  };
  Volume();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WaitFor(c.colour, c.seconds);
    rc::GameObject* car = Car(3.5f, c.yaw);
    EXPECT_LT(StillFor(*car, 3.0), 0.1);
    EXPECT_EQ(WheelsTurning(*car), 4);
    EXPECT_GT(glm::length(Where(*car) - glm::vec3(0, 0, kVolumeZ)), 15.0f) << "well past it";
    rc::DestroyImmediate(car);
  }
}

// Left to itself the car would be held by a pause of 0 s for the rest of the level.
TEST_F(TrafficCar, ArrivingInTheLastSecondOfGreenWaitsOnlyForTheNextColour) {
  Volume();
  WaitFor(&SignalController::isGreen, 0);
  rc::GameObject* car = Car(2.0f);
  ASSERT_TRUE(RunUntil([&] { return WheelsTurning(*car) == 0; }, 1.0)) << "it never stopped";
  EXPECT_TRUE(signal_->isGreen) << "stopped on the last second of green";
  const float stoppedAt = Where(*car).z;
  ASSERT_TRUE(RunUntil([&] { return !signal_->isGreen; }, 1.1));
  Step(2);
  EXPECT_EQ(WheelsTurning(*car), 4) << "the wheels turn as the signal changes";
  Run(2.0);
  EXPECT_GT(Where(*car).z, stoppedAt + 10.0f) << "and the car goes on";
}

TEST_F(TrafficCar, TheCarThePlayerTouchesStopsForGoodAndTheOnesBehindQueue) {
  PlacePlayer({0.0f, 0.0f, kVolumeZ + 12.0f}, 90.0f);  // across the lane, past the volume
  rc::GameObject* first = Car(9.0f);
  rc::GameObject* second = Car(25.0f, 0.0f, "Silver");
  Traffic({first, second});
  ASSERT_TRUE(
      RunUntil([&] { return first->GetComponent<TrafficCarCollider>()->StoppedForGood(); }, 5.0))
      << "the first car never met the player";
  EXPECT_TRUE(first->GetComponentsInChildren<RotateTyres>(true).empty()) << "its wheels are gone";
  const glm::vec3 stoppedAt = Where(*first);
  Run(35.0);  // more than a whole signal cycle
  EXPECT_LT(glm::distance(Where(*first), stoppedAt), 0.01f) << "it never moves again";
  const float gap = Where(*first).z - Where(*second).z;
  EXPECT_GT(gap, 5.0f) << "the car behind waits behind it";
  EXPECT_LT(gap, 9.0f);
  EXPECT_FALSE(second->GetComponent<TrafficCarCollider>()->StoppedForGood());
}

// A touched car left standing for the rest of the level would be a wall across the street,
// with the queue behind it stuck for good too.
TEST_F(TrafficCar, TheTouchedCarIsClearedOnceThePlayerHasDrivenOffAndTheQueueGoesOn) {
  PlacePlayer({0.0f, 0.0f, kVolumeZ + 12.0f}, 90.0f);
  rc::GameObject* first = Car(9.0f);
  rc::GameObject* second = Car(25.0f, 0.0f, "Silver");
  Traffic({first, second});
  auto* touched = first->GetComponent<TrafficCarCollider>();
  ASSERT_TRUE(RunUntil([&] { return touched->StoppedForGood(); }, 5.0));
  Run(touched->clearAfter + 2.0);
  EXPECT_TRUE(first->activeSelf()) << "it stands while the player is beside it";
  const float queuedAt = Where(*second).z;

  PlacePlayer({touched->clearDistance + 8.0f, 0.0f, kVolumeZ + 12.0f}, 90.0f);  // drove off
  Step(2);
  EXPECT_FALSE(first->activeSelf()) << "cleared from the street";
  EXPECT_TRUE(touched->StoppedForGood()) << "it never drove on";
  Run(2.0);
  EXPECT_GT(Where(*second).z, queuedAt + 10.0f) << "the car behind drives on";
}

}  // namespace
}  // namespace roadcrew
