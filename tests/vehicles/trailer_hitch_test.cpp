// The tractor unit and its trailer on flat ground: coupled, the trailer rides on a body of its
// own held at the kingpin, so the pair bends in a turn, straightens again driving on, folds up
// when it is backed with the wheel held straight and stays in line when the driver
// counter-steers; it brakes with the truck, follows a truck the game sets back, and goes when
// its truck goes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/car_components.h"
#include "levels/world_fixture.h"
#include "platform/object/world.h"
#include "platform/scene/template.h"
#include "platform/vehicle/chase_view.h"
#include "vehicles/trailer_hitch.h"

namespace roadcrew {
namespace {

// Degrees the trailer's heading is turned from the truck's (positive: toward the truck's right,
// the trailer's rear swung out to the left).
float Articulation(const rc::GameObject& truck, const rc::GameObject& trailer) {
  const glm::vec3 a = truck.transform().Forward();
  const glm::vec3 b = trailer.transform().Forward();
  return glm::degrees(std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z));
}

struct Coupling {
  const char* truck;
  const char* trailerField;  // "oiltanker" or "container"
};

class CoupledTrailer : public test::WorldTest, public ::testing::WithParamInterface<Coupling> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenFlatGround("Proving ground", 4000.0f));
    truck_ = SpawnPlayerVehicle(std::string("vehicles/") + GetParam().truck);
    ASSERT_NE(truck_, nullptr);
    controller_ = truck_->GetComponent<rc::VehicleController>();
    auto* record = truck_->GetComponent<CarComponents>();
    ASSERT_NE(record, nullptr);
    trailer_ = std::string(GetParam().trailerField) == "oiltanker" ? record->oiltanker.Get()
                                                                   : record->container.Get();
    ASSERT_NE(trailer_, nullptr);
    EXPECT_FALSE(trailer_->activeSelf()) << "hidden while the truck drives alone";
    Run(2.0);
    builtFraming_ = truck_->GetComponent<rc::ChaseView>()->Now();
    trailer_->SetActive(true);
    hitch_ = trailer_->GetComponent<TrailerHitch>();
    ASSERT_NE(hitch_, nullptr);
    controller_->engineTorque = hitch_->towingTorque;  // as the level sets it when coupling
    Run(2.0);
  }

  rc::VehicleController& Trailer() const {
    return *trailer_->GetComponent<rc::VehicleController>();
  }

  // Drives with `keys` held for `seconds`, the largest kingpin gap seen returned.
  float Drive(std::initializer_list<rc::Key> keys, double seconds) {
    for (rc::Key k : keys) Press(k);
    float gap = 0.0f;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Step();
      gap = std::max(gap, hitch_->Gap());
    }
    for (rc::Key k : keys) Release(k);
    return gap;
  }

  rc::GameObject* truck_ = nullptr;
  rc::GameObject* trailer_ = nullptr;
  rc::VehicleController* controller_ = nullptr;
  TrailerHitch* hitch_ = nullptr;
  rc::ChaseView::Framing builtFraming_{};
};

TEST_P(CoupledTrailer, RidesOnItsOwnWheelsHeldAtTheKingpin) {
  EXPECT_EQ(trailer_->transform().Parent(), nullptr) << "a body of its own, not the truck's child";
  EXPECT_EQ(hitch_->Truck(), truck_);
  EXPECT_LT(hitch_->Gap(), 0.15f);
  for (int i = 0; i < static_cast<int>(Trailer().wheels.size()); ++i) {
    EXPECT_TRUE(Trailer().Wheel(i).inContact) << "wheel " << i;
  }
  EXPECT_NEAR(Articulation(*truck_, *trailer_), 0.0f, 1.0f);
  EXPECT_GT(trailer_->transform().Up().y, 0.99f);
  // The chase camera stands back and up for the whole length of the pair.
  const rc::ChaseView::Framing coupled = truck_->GetComponent<rc::ChaseView>()->Now();
  EXPECT_GT(coupled.distance, builtFraming_.distance + 7.0f);
  EXPECT_GT(coupled.height, builtFraming_.height + 2.0f);
}

TEST_P(CoupledTrailer, BendsInATurnAndStraightensDrivingOn) {
  EXPECT_LT(Drive({rc::Key::W}, 4.0), 0.3f);
  EXPECT_LT(Drive({rc::Key::W, rc::Key::D}, 4.0), 0.3f);
  const float bent = Articulation(*truck_, *trailer_);
  EXPECT_LT(bent, -8.0f) << "turning right, the trailer trails on the inside, to the left";
  Drive({rc::Key::W}, 6.0);
  EXPECT_LT(std::abs(Articulation(*truck_, *trailer_)), std::abs(bent) / 3.0f);
  EXPECT_GT(trailer_->transform().Up().y, 0.98f);
}

// Backed up with the wheel straight, a slight bend grows: the trailer has to be steered by
// the truck, which is what makes reversing a trailer a skill.
TEST_P(CoupledTrailer, BackedWithTheWheelStraightASlightBendGrows) {
  Drive({rc::Key::W}, 3.0);
  Drive({rc::Key::W, rc::Key::A}, 0.6);
  Drive({rc::Key::S}, 4.0);  // brakes to a stop
  const float before = Articulation(*truck_, *trailer_);
  ASSERT_GT(std::abs(before), 1.0f);
  EXPECT_LT(Drive({rc::Key::S}, 8.0), 0.3f);
  ASSERT_LT(controller_->Speed(), -3.0f) << "reversing";
  const float after = Articulation(*truck_, *trailer_);
  EXPECT_GT(std::abs(after), 2.0f * std::abs(before)) << before << " -> " << after;
  EXPECT_GT(std::abs(after), 20.0f) << "folding up";
  EXPECT_GT(after * before, 0.0f) << "the same way, further";
}

// The same bend, backed with the wheel turned the way a driver counter-steers (toward the side
// the trailer's rear swings out to), stays in hand: reversing a trailer is hard, not impossible.
TEST_P(CoupledTrailer, BackedWithCounterSteeringTheTrailerStaysInLine) {
  Drive({rc::Key::W}, 3.0);
  Drive({rc::Key::W, rc::Key::A}, 0.6);
  Drive({rc::Key::S}, 4.0);
  ASSERT_GT(std::abs(Articulation(*truck_, *trailer_)), 1.0f);
  Press(rc::Key::S);
  float worst = 0.0f;
  bool right = false, left = false;
  for (int i = 0; i < static_cast<int>(10.0 / kFrame); ++i) {
    const float bend = Articulation(*truck_, *trailer_);
    const bool wantRight = bend<-0.5f, wantLeft = bend> 0.5f;
    if (wantRight != right) (right = wantRight) ? Press(rc::Key::D) : Release(rc::Key::D);
    if (wantLeft != left) (left = wantLeft) ? Press(rc::Key::A) : Release(rc::Key::A);
    Step();
    if (i > static_cast<int>(3.0 / kFrame)) worst = std::max(worst, std::abs(bend));
  }
  Release(rc::Key::S);
  Release(rc::Key::A);
  Release(rc::Key::D);
  EXPECT_LT(controller_->Speed(), -3.0f) << "reversing throughout";
  EXPECT_LT(worst, 12.0f) << "held within a few degrees of straight, far from folding up";
}

TEST_P(CoupledTrailer, BrakesAndStandsWithTheTruck) {
  Drive({rc::Key::W}, 6.0);
  ASSERT_GT(controller_->Speed(), 18.0f);
  Press(rc::Key::S);
  Step(3);
  EXPECT_FLOAT_EQ(Trailer().brake, 1.0f);
  EXPECT_TRUE(RunUntil([&] { return controller_->Speed() < 1.0f; }, 4.0))
      << "still at " << controller_->Speed() << " km/h";
  Release(rc::Key::S);
  EXPECT_LT(hitch_->Gap(), 0.3f);
  // Stopped on the truck's stopping drag, the trailer stands on it too.
  truck_->GetComponent<rc::Rigidbody>()->drag = 6.0f;
  Step(2);
  EXPECT_FLOAT_EQ(trailer_->GetComponent<rc::Rigidbody>()->drag, 6.0f);
}

TEST_P(CoupledTrailer, FollowsATruckSetBackAndGoesWithIt) {
  Drive({rc::Key::W, rc::Key::D}, 3.0);
  truck_->transform().SetPositionAndRotation({40.0f, 1.0f, -30.0f},
                                             rc::EulerToQuat({0.0f, 90.0f, 0.0f}));
  Run(1.0);
  EXPECT_LT(hitch_->Gap(), 0.3f);
  EXPECT_NEAR(Articulation(*truck_, *trailer_), 0.0f, 3.0f) << "set back in line";
  const rc::Ref<rc::GameObject> trailer(trailer_);
  world().Destroy(truck_);
  Step(3);
  EXPECT_FALSE(trailer) << "no trailer left standing without its truck";
}

INSTANTIATE_TEST_SUITE_P(Trucks, CoupledTrailer,
                         ::testing::Values(Coupling{"OilTanker", "oiltanker"},
                                           Coupling{"ContainerTruck", "container"}),
                         [](const auto& info) { return std::string(info.param.truck); });

}  // namespace
}  // namespace roadcrew
