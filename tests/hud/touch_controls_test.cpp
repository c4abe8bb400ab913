// The driving controls worked as a finger works them: held buttons drive the
// vehicle, the pedals set its drag, the wheel turns with the finger and
// springs back; they fade out while keys drive and come back at a touch.

#include <gtest/gtest.h>

#include <cmath>

#include "core/static_variables.h"
#include "hud/hud_fixture.h"
#include "hud/touch_controls_fade.h"
#include "platform/input/input_service.h"
#include "platform/physics/components.h"
#include "platform/ui/canvas.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {
namespace {

using S = StaticVariables;

// Presses, moves and lifts a pointer on the driving controls and reads the result from the active
// vehicle's inputs, its body's drag and the wheel's angle. SetUp opens the scene straight into
// driving and waits until the second overlay has gone, since it covers the controls for four
// seconds. Pedal drag changes within the pointer call itself, while inputs are given a frame or
// two to reach the vehicle.
class HudTouchControls : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    SetPref(S::directGameplay, 1);
    SetPref(S::comingFromSpash, 0);
    SetPref(S::privacyPolicyShown, 1);
    SetPref(S::numOfUnlockedLevels, 1);
    LoadGameplay();
    RunFor(4.2);  // past the second loading overlay
  }
  rc::VehicleController& Car() { return *rc::VehicleController::ActivePlayerVehicle(); }
};

TEST_F(HudTouchControls, AHeldButtonDrivesUntilTheFingerLifts) {
  struct Row {
    const char* path;
    // A pointer to member lets one loop check gas, brake and steering; both arrows share `steer`,
    // with opposite signs.
    float rc::VehicleController::*input;
    float held;
  };
  const Row rows[] = {{"HUD/DriveCanvas/Gas", &rc::VehicleController::gas, 1.0f},
                      {"HUD/DriveCanvas/Brake", &rc::VehicleController::brake, 1.0f},
                      {"HUD/DriveCanvas/Arrows/Left", &rc::VehicleController::steer, -1.0f},
                      {"HUD/DriveCanvas/Arrows/Right", &rc::VehicleController::steer, 1.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    ASSERT_TRUE(ui().PointerDown(r.path));
    Frames(2);
    EXPECT_EQ(Car().*r.input, r.held);
    ASSERT_TRUE(ui().PointerUp(r.path));
    Frames(2);
    // Back to exactly zero, so the next row starts from a neutral control.
    EXPECT_EQ(Car().*r.input, 0.0f);
  }
  ASSERT_TRUE(ui().PointerDown("HUD/DriveCanvas/Nitro"));
  Frames(2);
  EXPECT_TRUE(Car().boost);
  ASSERT_TRUE(ui().PointerUp("HUD/DriveCanvas/Nitro"));
}

TEST_F(HudTouchControls, ThePedalsLetTheVehicleRollWhileHeldAndHoldItWhenReleased) {
  auto* body = Car().GetComponent<rc::Rigidbody>();
  for (const char* pedal : {"HUD/DriveCanvas/Gas", "HUD/DriveCanvas/Brake"}) {
    SCOPED_TRACE(pedal);
    ASSERT_TRUE(ui().PointerDown(pedal));
    // No frame runs between the press and this check, so the pedal has to set the drag in its own
    // pointer handler.
    EXPECT_FLOAT_EQ(body->drag, 0.01f);
    ASSERT_TRUE(ui().PointerUp(pedal));
    EXPECT_FLOAT_EQ(body->drag, 2.0f);
  }
}

TEST_F(HudTouchControls, HidingTheControlsReleasesAHeldButton) {
  ASSERT_TRUE(ui().PointerDown("HUD/DriveCanvas/Gas"));
  Frames(1);
  // No PointerUp follows: switching the canvas off must itself drop the held input, or the vehicle
  // would keep its gas.
  world().Find("HUD/DriveCanvas")->SetActive(false);
  Frames(2);
  EXPECT_EQ(Car().gas, 0.0f);
}

TEST_F(HudTouchControls, TheWheelTurnsWithTheFingerAndSpringsBack) {
  rc::MobileControls::SetMode(rc::MobileControlMode::SteeringWheel);
  Frames(1);
  ASSERT_TRUE(Shown("HUD/DriveCanvas/Wheel"));
  auto* wheel = world().Find("HUD/DriveCanvas/Wheel")->GetComponent<rc::SteeringWheel>();
  // From the top of the wheel to its right side: a quarter turn clockwise.
  ASSERT_TRUE(ui().PointerDown("HUD/DriveCanvas/Wheel", {0.0f, 0.9f}));
  ASSERT_TRUE(ui().PointerMove("HUD/DriveCanvas/Wheel", {0.9f, 0.0f}));
  EXPECT_NEAR(wheel->angle, 90.0f, 1.0f);
  Frames(2);
  // Steering is the wheel's angle over a full lock of 270 degrees, so a quarter turn gives 90 /
  // 270 = 0.333.
  EXPECT_NEAR(Car().steer, 90.0f / 270.0f, 0.01f);
  const float drawn = world().Find("HUD/DriveCanvas/Wheel")->transform().LocalEulerAngles().z;
  // A clockwise turn is a negative rotation about z. Adding 360 before the remainder makes -90 and
  // 270 both read as 270.
  EXPECT_NEAR(std::fmod(drawn + 360.0f, 360.0f), 270.0f, 1.0f) << "drawn turned to the right";
  ASSERT_TRUE(ui().PointerUp("HUD/DriveCanvas/Wheel"));
  // Half a second is enough for the wheel to return to exactly zero; one more frame then carries
  // that to the vehicle.
  RunFor(0.5);
  EXPECT_EQ(wheel->angle, 0.0f);
  Frames(1);
  EXPECT_EQ(Car().steer, 0.0f);
}

// Driving by keys fades the on-screen controls out after four seconds; a touch on the
// screen brings them straight back, and they still take a press while faded.
TEST_F(HudTouchControls, KeysDrivingFadeTheControlsOutAndATouchBringsThemBack) {
  auto* fade = world().Find("HUD/DriveCanvas")->GetComponent<TouchControlsFade>();
  ASSERT_NE(fade, nullptr);
  auto* gas = world().Find("HUD/DriveCanvas/Gas")->GetComponent<rc::CanvasGroup>();
  ASSERT_NE(gas, nullptr);
  rc::Input::Inject(rc::InputEvent::KeyDown(rc::Key::W));
  RunFor(3.5);
  EXPECT_FLOAT_EQ(gas->alpha, 1.0f) << "still shown after a few seconds of keys";
  RunFor(1.5);
  EXPECT_FLOAT_EQ(gas->alpha, 0.0f) << "faded out";
  rc::Input::Inject(rc::InputEvent::KeyUp(rc::Key::W));
  RunFor(5.0);
  EXPECT_FLOAT_EQ(gas->alpha, 0.0f) << "letting go of the keys does not bring them back";

  rc::Input::Inject(rc::InputEvent::TouchDown(7, {1000, 500}));
  Frames(1);
  EXPECT_FLOAT_EQ(gas->alpha, 1.0f) << "a touch shows them at once";
  rc::Input::Inject(rc::InputEvent::TouchUp(7, {1000, 500}));
  Frames(1);

  rc::Input::Inject(rc::InputEvent::KeyDown(rc::Key::D));
  RunFor(5.0);
  rc::Input::Inject(rc::InputEvent::KeyUp(rc::Key::D));
  ASSERT_FLOAT_EQ(gas->alpha, 0.0f);
  ASSERT_TRUE(ui().PointerDown("HUD/DriveCanvas/Gas"));
  Frames(2);
  EXPECT_EQ(Car().gas, 1.0f) << "a faded pedal still drives";
  ASSERT_TRUE(ui().PointerUp("HUD/DriveCanvas/Gas"));
}

}  // namespace
}  // namespace roadcrew
