// The autopilot's driver on flat ground with the engine's test car: it reaches its points
// through the keys and the stick alone and stops on the last one; a weak engine that only
// creeps is left to creep, and a car that makes no headway against a wall backs up.

#include <gtest/gtest.h>

#include "platform/scenario/driver.h"
#include "platform/vehicle/vehicle_fixture.h"

namespace rc::test {
namespace {

class Driver : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    car_ = SpawnCar({0.0f, 0.6f, 0.0f});
    ASSERT_NE(car_, nullptr);
    VehicleController::SetActivePlayerVehicle(car_);
    RunFor(1.0);  // settled on its wheels
  }

  /// Drives until the driver says it has arrived or `seconds` pass; the simulated seconds taken.
  double DriveTo(AutoDriver& driver, std::vector<glm::vec3> points, double seconds) {
    driver.SetRoute(std::move(points));
    double t = 0.0;
    for (; t < seconds; t += kFrame) {
      if (driver.Tick(*car_, static_cast<float>(kFrame)) == DriveState::Arrived) break;
      engine().RunFrame(kFrame);
    }
    return t;
  }
  glm::vec3 Where() const { return car_->transform().Position(); }

  VehicleController* car_ = nullptr;
};

TEST_F(Driver, ReachesItsPointsAndStopsOnTheLast) {
  AutoDriver driver;
  const glm::vec3 last{12.0f, 0.0f, 60.0f};
  const double took = DriveTo(driver, {{0.0f, 0.0f, 30.0f}, last}, 60.0);
  EXPECT_LT(took, 60.0) << "still driving at " << Where().x << ", " << Where().z;
  EXPECT_LT(glm::distance(glm::vec2(Where().x, Where().z), glm::vec2(last.x, last.z)), 3.0f);
  EXPECT_LT(std::abs(car_->Speed()), 2.0f);
  EXPECT_EQ(driver.Recoveries(), 0);
  EXPECT_GT(car_->Speed(), -0.5f) << "it never reversed";
}

TEST_F(Driver, AWeakEngineThatOnlyCreepsIsNotBackedUp) {
  car_->engineTorque = 20.0f;  // N·m: a crawl
  AutoDriver driver;
  const double took = DriveTo(driver, {{0.0f, 0.0f, 8.0f}}, 120.0);
  EXPECT_LT(took, 120.0) << "still creeping at z = " << Where().z;
  EXPECT_EQ(driver.Recoveries(), 0);
}

TEST_F(Driver, ACarThatMakesNoHeadwayAgainstAWallBacksUp) {
  WriteContent("wall", R"({"objects": [{"name": "Wall", "position": [0, 1, 6],
    "components": [{"type": "BoxCollider", "size": [30, 2, 1]}]}]})");
  ASSERT_NE(Instantiate("wall"), nullptr);
  AutoDriver driver;
  DriveTo(driver, {{0.0f, 0.0f, 20.0f}}, 8.0);
  EXPECT_GE(driver.Recoveries(), 1);
  driver.ReleaseAll();
}

}  // namespace
}  // namespace rc::test
