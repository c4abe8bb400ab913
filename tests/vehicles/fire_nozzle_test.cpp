// The fire truck's nozzle in a small yard: the real fire-truck template standing on flat ground,
// its own controls (their UI template) on the tool canvas worked by a finger, and the real fire
// prop set down where the water lands. The joystick turns the mount freely and tilts the
// nozzle within its range a step per frame; the water follows its arc and sinks only the
// fires it lands on, each counted once, and says all are out once.

#include <gtest/gtest.h>

#include <cmath>

#include "core/mission_context.h"
#include "levels/world_fixture.h"
#include "platform/physics/physics_service.h"
#include "platform/scene/template.h"
#include "vehicles/fire_spot.h"
#include "vehicles/fire_truck_controller.h"
#include "vehicles/fire_truck_water_trigger.h"
#include "vehicles/water_jet.h"

namespace roadcrew {
namespace {

constexpr const char* kNozzleStick = "ToolCanvas/FireTruckControls/Joystick";
constexpr const char* kOutEvent = "FireTruckWaterTrigger.OnFireExtinguished";

class FireNozzle : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenFlatGround("Fire yard", 200.0f));
    truck_ = rc::Instantiate("vehicles/FireTruck");
    ASSERT_NE(truck_, nullptr);
    truck_->transform().SetPosition({0.0f, 0.7f, 0.0f});
    canvas_ = rc::Instantiate("ui/hud/ToolCanvas");
    ASSERT_NE(canvas_, nullptr);
    nozzle_ = truck_->GetComponentInChildren<FireTruckController>(true);
    ASSERT_NE(nozzle_, nullptr);
    // The yard plays the part of a level: its mission shows the tool's controls.
    rc::GameObject* yard = world().CreateGameObject("Yard");
    auto* context = yard->AddComponent<MissionContext>();
    context->toolLayer = canvas_;
    context->SetPlayer(*truck_);
    rc::VehicleController::SetActivePlayerVehicle(truck_->GetComponent<rc::VehicleController>());
    Run(1.5);  // settled on its wheels
    ASSERT_NE(nozzle_->joystick, nullptr);
    nozzle_->joystick->gameObject().SetActive(true);
    water_ = nozzle_->WaterTrigger();
    ASSERT_NE(water_, nullptr);
    water_->fireDownValue = -1.2f;
    water_->fireDownSpeed = 0.4f;
  }

  void Hold(glm::vec2 offset) {
    rc::UiService& ui = *rc::UiService::Current();
    const rc::UiResult held =
        holding_ ? ui.PointerMove(kNozzleStick, offset) : ui.PointerDown(kNozzleStick, offset);
    ASSERT_TRUE(held) << held.message;
    holding_ = true;
  }
  void LetGo() {
    if (holding_) rc::UiService::Current()->PointerUp(kNozzleStick);
    holding_ = false;
  }

  float MountYaw() const {  // degrees about the truck's up axis
    const glm::vec3 f = nozzle_->rotatingObj->transform().LocalRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
  float Pitch() const {  // degrees, -180..180
    const float x = nozzle_->movingObj->transform().LocalEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }

  WaterJet& Jet() const { return *nozzle_->water->GetComponent<WaterJet>(); }
  void WaterOn() {
    nozzle_->water->SetActive(true);
    Step();
  }

  /// A fire of the real prop standing on the ground at `where`.
  FireSpot* LightFire(glm::vec3 where) {
    rc::GameObject* fire = rc::Instantiate("props/Fire");
    EXPECT_NE(fire, nullptr);
    fire->transform().SetPosition({where.x, 0.0f, where.z});
    Step();
    return fire->GetComponent<FireSpot>();
  }
  static float Height(const FireSpot* fire) { return fire->flames->transform().LocalPosition().y; }

  rc::GameObject* truck_ = nullptr;
  rc::GameObject* canvas_ = nullptr;
  FireTruckController* nozzle_ = nullptr;
  FireTruckWaterTrigger* water_ = nullptr;
  bool holding_ = false;
};

TEST_F(FireNozzle, TheJoystickTurnsTheMountFreelyAndTiltsTheNozzleAStepPerFrameWithinItsRange) {
  const float yaw0 = MountYaw();
  Hold({1.0f, 0.0f});  // full right: the mount turns right at its speed, per second
  Run(1.0);
  EXPECT_NEAR(std::remainder(MountYaw() - yaw0, 360.0f), nozzle_->rotationSpeed * 1.0f, 2.0f);
  Run(12.0);  // and on round, past any angle
  EXPECT_NEAR(std::remainder(MountYaw() - yaw0, 360.0f),
              std::remainder(nozzle_->rotationSpeed * 13.0f, 360.0f), 3.0f);
  EXPECT_NEAR(Pitch(), 0.0f, 1e-3f) << "no vertical input, no tilt";

  Hold({0.0f, 1.0f});  // full up: movementSpeed degrees a frame, raising the nozzle
  Step(6);
  EXPECT_NEAR(Pitch(), -6 * nozzle_->movementSpeed, 0.6f);
  Step(60);
  EXPECT_NEAR(Pitch(), nozzle_->minRotation, 1e-3f);
  Hold({0.0f, -1.0f});
  Step(60);
  EXPECT_NEAR(Pitch(), nozzle_->maxRotation, 1e-3f);
  LetGo();
  Step(10);
  EXPECT_NEAR(Pitch(), nozzle_->maxRotation, 1e-3f) << "let go, the nozzle stays";
}

// A pitch is read from the nozzle's Euler angles, 0..360, as -180..180 before the step.
TEST_F(FireNozzle, APitchReadAsAWrappedAngleStaysInsideTheRange) {
  struct Case {
    float written;  // degrees, as the transform holds it
    float expected;
  };
  for (const Case c : {Case{350.0f, -10.0f}, Case{355.0f, -5.0f}, Case{340.0f, -10.0f},
                       Case{3.0f, 3.0f}, Case{20.0f, 5.0f}}) {
    SCOPED_TRACE(c.written);
    nozzle_->movingObj->transform().SetLocalEulerAngles({c.written, 0.0f, 0.0f});
    nozzle_->MoveNozzle();
    EXPECT_NEAR(nozzle_->currentRotation.x, c.expected, 1e-3f);
    EXPECT_NEAR(Pitch(), c.expected, 1e-2f);
  }
}

// The water falls as a thrown stone does: raised, it lands further off, and where the
// closed form says.
TEST_F(FireNozzle, TheWaterLandsWhereItsArcMeetsTheGround) {
  WaterOn();
  float lastReach = 0.0f;
  for (float pitch : {5.0f, 0.0f, -5.0f, -10.0f}) {
    SCOPED_TRACE(pitch);
    nozzle_->movingObj->transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    Step();
    ASSERT_TRUE(Jet().Landed());
    const rc::Transform& tip = Jet().transform();
    const glm::vec3 v = tip.Forward() * Jet().speed;
    const float h = tip.Position().y - Jet().LandingPoint().y;
    const float t = (v.y + std::sqrt(v.y * v.y + 2.0f * 9.81f * h)) / 9.81f;
    const float reach = glm::length(glm::vec2(Jet().LandingPoint().x - tip.Position().x,
                                              Jet().LandingPoint().z - tip.Position().z));
    EXPECT_NEAR(reach, glm::length(glm::vec2(v.x, v.z)) * t, 0.5f);
    EXPECT_NEAR(Jet().LandingPoint().y, 0.0f, 0.05f) << "on the ground";
    EXPECT_GT(reach, lastReach);
    lastReach = reach;
    const glm::vec3 volume = nozzle_->firetruckWaterTrigger->transform().Position();
    EXPECT_LT(glm::distance(volume, Jet().LandingPoint()), 1e-3f) << "the volume goes with it";
  }
}

// A fire sinks only while the water lands on it; moved out of the jet it stays as it is, hit
// again it goes on sinking, and out it is counted once, steaming on for a while.
TEST_F(FireNozzle, AFireSinksOnlyInTheJetAndIsCountedOnceWhenOut) {
  water_->numOfTotalFireObjects = 2;
  WaterOn();
  const glm::vec3 landing = Jet().LandingPoint();
  FireSpot* fire = LightFire(landing);
  EXPECT_FALSE(fire->Steaming());
  Run(1.0);
  EXPECT_NEAR(Height(fire), -0.4f, 0.06f);
  EXPECT_TRUE(fire->Steaming()) << "doused, it steams";

  fire->transform().SetPosition(landing + glm::vec3(8.0f, 0.0f, 0.0f));
  Run(0.2);
  const float left = Height(fire);
  Run(1.0);
  EXPECT_FLOAT_EQ(Height(fire), left) << "out of the jet, it stops sinking";
  EXPECT_FALSE(fire->Steaming());

  fire->transform().SetPosition(landing);
  ASSERT_TRUE(RunUntil([&] { return !fire->Burning(); }, 4.0));
  EXPECT_LE(Height(fire), water_->fireDownValue);
  EXPECT_GT(Height(fire), water_->fireDownValue - 0.02f) << "switched off at its depth";
  Run(2.0);
  EXPECT_EQ(water_->numOfFireTurnedOff, 1);
  EXPECT_EQ(EventCount(kOutEvent), 0) << "one of two";
  EXPECT_TRUE(fire->Steaming()) << "out, it steams on";
  Run(fire->steamSeconds);
  EXPECT_FALSE(fire->Steaming());
}

// Two fires in the jet at once go out together, each counted once, and the level hears that
// all are out once, though the water plays on.
TEST_F(FireNozzle, TwoFiresInTheJetSinkTogetherAndAllOutIsSaidOnce) {
  water_->numOfTotalFireObjects = 2;
  WaterOn();
  const glm::vec3 landing = Jet().LandingPoint();
  FireSpot* a = LightFire(landing + glm::vec3(0.5f, 0.0f, 0.0f));
  FireSpot* b = LightFire(landing - glm::vec3(0.5f, 0.0f, 0.0f));
  Run(1.5);
  EXPECT_NEAR(Height(a), Height(b), 0.02f);
  ASSERT_TRUE(RunUntilEvent(kOutEvent, 5.0));
  EXPECT_FALSE(a->Burning());
  EXPECT_FALSE(b->Burning());
  EXPECT_EQ(water_->numOfFireTurnedOff, 2);
  Run(3.0);
  EXPECT_EQ(EventCount(kOutEvent), 1);
  EXPECT_TRUE(water_->AllOut());
}

// A level that counts no fires is done as soon as the water touches anything.
TEST_F(FireNozzle, WithNoFiresToPutOutTheFirstTouchSaysAllAreOut) {
  water_->numOfTotalFireObjects = 0;
  EXPECT_EQ(EventCount(kOutEvent), 0);
  WaterOn();
  ASSERT_TRUE(RunUntilEvent(kOutEvent, 0.5));
  Run(1.0);
  EXPECT_EQ(EventCount(kOutEvent), 1);
}

}  // namespace
}  // namespace roadcrew
