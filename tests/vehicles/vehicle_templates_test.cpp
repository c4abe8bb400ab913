// Every player-vehicle template spawned on flat ground: it carries what the game reads from it,
// settles on its wheels, and under full gas from the player's W key reaches a top speed that
// fits what it is — a car far faster than a double-decker, a roller barely faster than walking.
// The trucks, driven with W held into a road-end barrier, stop against it with the barrier still
// ahead of their front wheels (it cannot slip under the cab), and S backs them away from it.

#include <gtest/gtest.h>

#include <string>

#include "core/car_components.h"
#include "levels/world_fixture.h"
#include "missions/mission_collider.h"
#include "platform/scene/template.h"
#include "platform/ui/graphic.h"

namespace roadcrew {
namespace {

// Checks each vehicle template by spawning it in a simulated world and driving it through key
// presses. Two parameterized fixtures share one pattern: a table supplies a template name with its
// expected figures, SetUp opens flat ground and spawns that vehicle, and the test body then
// advances time and measures. One fixture takes the vehicles in the first table and checks their
// components, settling and top speed. The other parks a barrier in front of the trucks in the
// second table and checks where they stop and that they can reverse. GoogleTest skips a body whose
// SetUp failed fatally, so the bodies use the vehicle without checking it again.
struct Kind {
  const char* name;
  float minKmh, maxKmh;  // top speed on the flat under full gas
  bool rearSteering;
};

// GoogleTest finds this by argument-dependent lookup, so a failure prints the template's name
// instead of the struct's raw bytes.
void PrintTo(const Kind& k, std::ostream* os) {
  *os << k.name;
}

const Kind kKinds[] = {
    {"Car", 105, 121, false},          {"Ambulance", 95, 111, false},
    {"PoliceCar", 120, 141, false},    {"Truck", 78, 91, false},
    {"TruckContainer", 72, 86, false}, {"Taxi", 100, 116, false},
    {"TukTuk", 42, 51, false},         {"Jeep", 92, 106, false},
    {"HiluxSuv", 100, 116, false},     {"DoubleDecker", 50, 61, false},
    {"ContainerTruck", 68, 81, false}, {"CarTrailerTruck", 68, 81, false},
    {"DumpTruck", 60, 71, false},      {"OilTanker", 68, 81, false},
    {"Bulldozer", 14, 19, false},      {"RoadRoller", 12, 16, false},
    {"TowTruck", 82, 96, false},       {"FireTruck", 78, 91, false},
    {"Plane", 60, 71, false},          {"ForkLifter", 14, 19, true},
    {"MobileCrane", 46, 56, false},    {"FlatbedLorry", 75, 90, false},
};

constexpr double kFullGasSeconds = 30.0;

class VehicleTemplate : public test::WorldTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // An ASSERT inside a helper only leaves that helper; the wrapper makes SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(OpenFlatGround("Proving ground", 4000.0f));
    vehicle_ = SpawnPlayerVehicle(std::string("vehicles/") + GetParam().name);
    ASSERT_NE(vehicle_, nullptr);
    controller_ = vehicle_->GetComponent<rc::VehicleController>();
    ASSERT_NE(controller_, nullptr);
  }

  // The path is relative to the vehicle's own transform. A missing child gives null, so callers
  // assert before using it.
  rc::GameObject* Child(const std::string& path) const {
    rc::Transform* t = vehicle_->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }

  rc::GameObject* vehicle_ = nullptr;
  rc::VehicleController* controller_ = nullptr;
};

TEST_P(VehicleTemplate, CarriesTheRecordTheGameReads) {
  auto* record = vehicle_->GetComponent<CarComponents>();
  ASSERT_NE(record, nullptr);
  EXPECT_GT(record->stoppingDrag, 1.0f);
  // ASSERT rather than EXPECT, because the next line dereferences the reference and would crash on
  // an empty one.
  ASSERT_TRUE(record->objectivePopup);
  EXPECT_FALSE(record->objectivePopup->activeSelf()) << "hidden until a level shows it";
  ASSERT_TRUE(record->objectiveText);
  EXPECT_NE(record->objectiveText->GetComponent<rc::Text>(), nullptr);
  // Must be non-null first: otherwise two nulls would compare equal below and pass.
  ASSERT_NE(vehicle_->GetComponent<MissionCollider>(), nullptr);
  EXPECT_EQ(record->missionCollider.Get(), vehicle_->GetComponent<MissionCollider>());
  EXPECT_NE(vehicle_->GetComponent<rc::Rigidbody>(), nullptr);
  EXPECT_NE(vehicle_->GetComponent<rc::Collider>(), nullptr);
  EXPECT_GE(controller_->wheels.size(), 3u);
  for (const rc::VehicleWheel& wheel : controller_->wheels) EXPECT_TRUE(wheel.visual);
  rc::GameObject* skid = Child("All Audio Sources/Skid Sound AudioSource");
  ASSERT_NE(skid, nullptr);
  EXPECT_NE(skid->GetComponent<rc::AudioSource>(), nullptr);
  EXPECT_EQ(controller_->rearSteering, GetParam().rearSteering);
  ASSERT_TRUE(record->pathCurve);
  EXPECT_FALSE(record->pathCurve->activeSelf()) << "hidden until a level shows the way";
  // Wrapped in std::string so that the text is compared, not two char pointers.
  if (std::string(GetParam().name) == "FireTruck") {
    ASSERT_TRUE(record->specificAudioSource);
    EXPECT_NE(record->specificAudioSource->GetComponent<rc::AudioSource>(), nullptr);
  }
}

TEST_P(VehicleTemplate, SettlesOnItsWheelsAndReachesItsTopSpeed) {
  const Kind& kind = GetParam();
  // Time to drop onto the suspension and come to rest; the contact and speed checks below depend
  // on it.
  Run(3.0);
  for (size_t i = 0; i < controller_->wheels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(controller_->Wheel(static_cast<int>(i)).inContact);
  }
  auto* body = vehicle_->GetComponent<rc::Rigidbody>();
  EXPECT_LT(glm::length(body->velocity()), 0.1f);
  EXPECT_GT(vehicle_->transform().Up().y, 0.995f) << "level on its wheels";

  // W stays down for the whole loop, since nothing releases it.
  Press(rc::Key::W);
  float top = 0.0f;
  for (int frame = 0; frame < static_cast<int>(kFullGasSeconds / kFrame); ++frame) {
    Step();
    // Keeps the peak over all frames, so a brief overshoot past maxKmh fails too, even if the
    // speed settles lower.
    top = std::max(top, controller_->Speed());
  }
  EXPECT_GE(top, kind.minKmh);
  EXPECT_LE(top, kind.maxKmh);
  EXPECT_GT(vehicle_->transform().Up().y, 0.99f) << "still upright";
  const glm::vec3 at = vehicle_->transform().Position();
  EXPECT_GT(at.z, 0.0f);
  // The allowed drift grows with distance: after 500 m it is 0.02 * 500 + 0.5 = 10.5 m to either
  // side.
  EXPECT_LT(std::abs(at.x), 0.02f * at.z + 0.5f)
      << "ran straight: drifted " << at.x << " m in " << at.z << " m";
}

INSTANTIATE_TEST_SUITE_P(AllKinds, VehicleTemplate, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           // GoogleTest appends this to the test name, so names in the table must
                           // be unique and hold only letters, digits or underscores.
                           return std::string(info.param.name);
                         });

struct Trucker {
  const char* name;
  float frontAxleZ;  // m ahead of the vehicle's origin
};

void PrintTo(const Trucker& t, std::ostream* os) {
  *os << t.name;
}

const Trucker kTruckers[] = {
    {"TowTruck", 2.2f},       {"Truck", 2.3f},       {"FireTruck", 3.0f}, {"CarTrailerTruck", 4.7f},
    {"TruckContainer", 2.8f}, {"RoadRoller", 1.55f}, {"DumpTruck", 2.7f},
};

class BarrierAhead : public test::WorldTest, public ::testing::WithParamInterface<Trucker> {
 protected:
  static constexpr float kBarrierZ = 14.0f;

  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenFlatGround("Road end", 200.0f));
    rc::GameObject* barrier = rc::Instantiate("props/StreetBarrier");
    ASSERT_NE(barrier, nullptr);
    barrier->transform().SetPosition({0.0f, 0.0f, kBarrierZ});
    vehicle_ = SpawnPlayerVehicle(std::string("vehicles/") + GetParam().name);
    ASSERT_NE(vehicle_, nullptr);
    Run(2.0);
  }

  // Adds the offset straight to world z, which holds only while the truck points along +z. For
  // TowTruck, staying below 14 means its origin stops short of 11.8.
  float FrontAxle() const { return vehicle_->transform().Position().z + GetParam().frontAxleZ; }

  rc::GameObject* vehicle_ = nullptr;
};

TEST_P(BarrierAhead, StopsAgainstItAndBacksAway) {
  Press(rc::Key::W);
  Run(12.0);
  Release(rc::Key::W);
  Run(1.0);
  // Read a second after W is released; this is also the reference for the reversing check below.
  const float stopped = vehicle_->transform().Position().z;
  EXPECT_LT(FrontAxle(), kBarrierZ) << "the barrier slipped under the body";
  EXPECT_GT(stopped, 3.0f) << "drove up to the barrier";
  EXPECT_GT(vehicle_->transform().Up().y, 0.98f) << "stands level, not hung up on the barrier";

  Press(rc::Key::S);
  Run(5.0);
  Release(rc::Key::S);
  EXPECT_LT(vehicle_->transform().Position().z, stopped - 2.0f) << "S backs it away";
}

INSTANTIATE_TEST_SUITE_P(Trucks, BarrierAhead, ::testing::ValuesIn(kTruckers),
                         [](const ::testing::TestParamInfo<Trucker>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace roadcrew
