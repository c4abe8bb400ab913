// The drivable vehicle on flat ground: settling, driving, steering, braking, reversing,
// stopping drag, the player's inputs and the on-screen controls, suspension and sound.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_service.h"
#include "vehicle_fixture.h"

namespace rc::test {

namespace {

// Gives the yaw in degrees: 0 facing +z, 90 facing +x, negative toward -x. It wraps at 180, so a
// car that turned further would change sign.
float Heading(const Transform& t) {
  return glm::degrees(std::atan2(t.Forward().x, t.Forward().z));
}

}  // namespace

TEST_F(VehicleTest, SettlesOnItsFourWheels) {
  VehicleController* car = SpawnCar();
  RunFor(2.0);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const WheelState w = car->Wheel(i);
    EXPECT_TRUE(w.inContact);
    // Compression above zero on each wheel rules out a car resting on its body or on three wheels.
    EXPECT_GT(w.compression, 0.02f);  // carrying its share of the weight
    EXPECT_LT(w.compression, 0.2f);
  }
  const Transform& t = car->transform();
  EXPECT_LT(glm::length(car->GetComponent<Rigidbody>()->velocity()), 0.05f);
  EXPECT_NEAR(t.Up().y, 1.0f, 1e-3f);
  // Chassis origin: wheel radius plus suspension below it, less the compression.
  EXPECT_GT(t.Position().y, 0.5f);
  EXPECT_LT(t.Position().y, 0.65f);
  // The wheel visuals sit on the ground under their mounts.
  const GameObject& fl = car->wheels[0].visual->transform().gameObject();
  // A wheel's centre on flat ground is one radius up, and x shows that wheel 0 is on the left
  // side.
  EXPECT_NEAR(fl.transform().Position().y, 0.35f, 0.02f);
  EXPECT_NEAR(fl.transform().Position().x, -0.8f, 0.01f);
}

TEST_F(VehicleTest, FullGasReachesNearlyTheTopSpeedAndNoMore) {
  VehicleController* car = SpawnCar();
  RunFor(1.0);
  Hold(*car, 1, 0, 0);
  RunFor(4.0);
  // Taken after 4 s of gas to check the acceleration, separately from the top speed reached later.
  const float early = car->Speed();
  RunFor(10.0);
  EXPECT_GT(early, 30.0f);
  EXPECT_GT(car->Speed(), 55.0f);
  EXPECT_LE(car->Speed(), 60.5f);
  EXPECT_GT(car->transform().Position().z, 100.0f);  // it went forward
  // Without steering the car must keep to its line, so sideways drift over the whole run stays
  // under half a metre.
  EXPECT_NEAR(car->transform().Position().x, 0.0f, 0.5f);

  car->maximumSpeed = 5.0f;  // lowered at run time: the vehicle slows to it
  // The gas is still held, so the drop in speed comes from the new limit and not from coasting.
  RunFor(8.0);
  EXPECT_LT(car->Speed(), 6.5f);
}

TEST_F(VehicleTest, SteeringTurnsTowardTheInputSide) {
  const float sides[] = {1.0f, -1.0f};
  for (float side : sides) {
    SCOPED_TRACE(side);
    // The runs start on opposite sides of the origin, and each car is destroyed at the end of its
    // turn so the next one drives alone.
    VehicleController* car = SpawnCar({side * 50.0f, 1, 0});
    RunFor(1.0);
    Hold(*car, 0.6f, 0, side);
    RunFor(3.0);
    // Multiplying by the side lets one bound serve both turns: a left turn to -60 times -1 gives
    // 60.
    EXPECT_GT(Heading(car->transform()) * side, 45.0f);
    // The front wheel visuals show the steering.
    const glm::vec3 wheelAxis = car->wheels[0].visual->transform().Rotation() * glm::vec3(0, 1, 0);
    EXPECT_GT(std::abs(wheelAxis.z - car->transform().Right().z), 0.05f);
    DestroyImmediate(&car->gameObject());
  }
}

TEST_F(VehicleTest, BrakeStopsThenReversesAndGasBrakesTheReverse) {
  VehicleController* car = SpawnCar();
  RunFor(1.0);
  Hold(*car, 1, 0, 0);
  RunFor(6.0);
  ASSERT_GT(car->Speed(), 45.0f);
  Hold(*car, 0, 1, 0);
  // -1 means not stopped yet. The first frame counts as 0 s, so any value from 0 up is a real
  // result.
  float stoppedAt = -1.0f;
  for (int frame = 0; frame < 6 * 60 && stoppedAt < 0.0f; ++frame) {
    Frames(1);
    // Speed is signed and turns negative in reverse, so this also catches a frame that goes
    // straight past zero.
    if (car->Speed() < 1.0f) stoppedAt = frame / 60.0f;
  }
  ASSERT_GE(stoppedAt, 0.0f) << "the brake never stopped the car";
  EXPECT_LT(stoppedAt, 5.0f);
  RunFor(6.0);  // still holding the brake: it backs up, up to the reverse limit
  EXPECT_TRUE(car->IsReversing());
  // Six more seconds of brake must bring it close to the reverse limit, and the next line checks
  // that it does not go beyond.
  EXPECT_LT(car->Speed(), -15.0f);
  EXPECT_GT(car->Speed(), -21.0f);

  Hold(*car, 1, 0, 0);  // gas while rolling backward brakes first, then drives forward
  RunFor(4.0);
  EXPECT_FALSE(car->IsReversing());
  // Within the same 4 s the car has to lose its reverse speed and then build up forward speed.
  EXPECT_GT(car->Speed(), 5.0f);
}

TEST_F(VehicleTest, StoppingDragBringsItToRestWithinSeconds) {
  VehicleController* car = SpawnCar();
  RunFor(1.0);
  Hold(*car, 1, 0, 0);
  RunFor(6.0);
  ASSERT_GT(car->Speed(), 45.0f);
  // With gas and brake both released, the drag set on the next line is what has to stop the car.
  Hold(*car, 0, 0, 0);
  car->GetComponent<Rigidbody>()->drag = 5.0f;
  RunFor(3.0);
  EXPECT_LT(std::abs(car->Speed()), 1.0f);
}

TEST_F(VehicleTest, TheKeyboardDrivesOnlyTheActivePlayerVehicle) {
  VehicleController* mine = SpawnCar({-5, 1, 0});
  VehicleController* other = SpawnCar({5, 1, 0});
  VehicleController::SetActivePlayerVehicle(mine);
  RunFor(1.0);
  Input::Inject(InputEvent::KeyDown(Key::W));
  Input::Inject(InputEvent::KeyDown(Key::D));
  RunFor(2.0);
  EXPECT_EQ(mine->gas, 1.0f);
  EXPECT_EQ(mine->steer, 1.0f);
  EXPECT_GT(mine->Speed(), 10.0f);
  EXPECT_EQ(other->gas, 0.0f);
  EXPECT_LT(std::abs(other->Speed()), 0.5f);

  // Handing over: the other vehicle now reads the held gas, but not the steer held to turn the
  // first one until that is let go; the first one keeps its last input until something else
  // writes it.
  // Handed over as the levels do it, the first one parked in between.
  VehicleController::SetActivePlayerVehicle(nullptr);
  Frames(1);
  VehicleController::SetActivePlayerVehicle(other);
  Frames(2);
  EXPECT_EQ(other->gas, 1.0f);
  EXPECT_EQ(other->steer, 0.0f);
  EXPECT_EQ(mine->steer, 1.0f);
  Input::Inject(InputEvent::KeyUp(Key::D));
  Frames(2);
  Input::Inject(InputEvent::KeyDown(Key::A));
  Frames(2);
  EXPECT_EQ(other->steer, -1.0f);
}

// All controls are set at once to conflicting values, so each mode shows which of them it reads
// and which it ignores.
TEST_F(VehicleTest, TheControlModeSelectsTheOnScreenControls) {
  VehicleController* car = SpawnCar();
  VehicleController::SetActivePlayerVehicle(car);
  GameObject* ui = world().CreateGameObject("DriveUI");
  auto* gasButton = ui->AddComponent<DriveButton>();
  auto* left = ui->AddComponent<DriveButton>();
  left->role = DriveButtonRole::SteerLeft;
  auto* wheel = ui->AddComponent<SteeringWheel>();
  auto* stick = ui->AddComponent<DriveJoystick>();
  gasButton->pressing = true;
  left->pressing = true;
  wheel->angle = 135.0f;  // half of its 270° lock to the right
  stick->value = {-0.5f, -1.0f};

  struct Case {
    MobileControlMode mode;
    float gas, brake, steer;
  };
  // The buttons give gas and full left. The wheel mode keeps the gas button but steers by 135 /
  // 270 = 0.5. The joystick replaces both: its y of -1 is full brake and its x of -0.5 is the
  // steering, even with the gas button still pressed.
  const Case cases[] = {
      {MobileControlMode::TouchButtons, 1, 0, -1},
      {MobileControlMode::SteeringWheel, 1, 0, 0.5f},
      {MobileControlMode::Joystick, 0, 1, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    VehicleController::SetMobileControlMode(c.mode);
    Frames(1);
    EXPECT_FLOAT_EQ(car->gas, c.gas);
    EXPECT_FLOAT_EQ(car->brake, c.brake);
    EXPECT_FLOAT_EQ(car->steer, c.steer);
  }

  // Tilt on the desktop: the mouse right of the middle steers right; the keys still work.
  VehicleController::SetMobileControlMode(MobileControlMode::Tilt);
  MobileControls::SetScreenWidth(1000.0f);
  Input::Inject(InputEvent::MouseMove({800.0f, 300.0f}));
  Frames(1);
  // The mouse is 300 px right of the middle of a 1000 px screen, 0.6 of the half width, and the
  // steering expected for that is 1.5 times as much.
  EXPECT_NEAR(car->steer, 0.9f, 1e-4f);
  Input::Inject(InputEvent::KeyDown(Key::A));
  Frames(1);
  // The A key adds -1 to the tilt instead of replacing it: 0.9 - 1 = -0.1.
  EXPECT_NEAR(car->steer, -0.1f, 1e-4f);

  // A disabled button no longer counts.
  gasButton->SetEnabled(false);
  // `pressing` is still true on the button, so the gas falls to 0 only because the component is
  // disabled.
  Frames(1);
  EXPECT_EQ(car->gas, 0.0f);
}

TEST_F(VehicleTest, StifferRearSpringsCompressLess) {
  VehicleController* car = SpawnCar();
  RunFor(2.0);
  const float before = car->Wheel(2).compression;
  // Changed on a car that has already settled, so the new force must reach the running simulation
  // as well as the stored wheel settings checked below.
  car->SetSuspensionSpringForce(Axle::Rear, 4000000.0f);
  RunFor(2.0);
  EXPECT_LT(car->Wheel(2).compression, before * 0.2f);
  EXPECT_EQ(car->wheels[2].spring, 4000000.0f);
  EXPECT_EQ(car->wheels[0].spring, 35000.0f);  // front untouched
}

TEST_F(VehicleTest, RebuildsItsVehicleWhenTheRigidbodyComesBack) {
  VehicleController* car = SpawnCar();
  RunFor(1.0);
  car->gameObject().SetActive(false);
  RunFor(0.2);
  car->gameObject().SetActive(true);
  // The input is given after the object is active again. Reaching speed then shows that the wheels
  // drive the body once more, not just that it exists.
  Hold(*car, 1, 0, 0);
  RunFor(3.0);
  EXPECT_GT(car->Speed(), 20.0f);
}

TEST_F(VehicleTest, WheelsFromContentAreChecked) {
  // Each entry is one faulty wheel and a piece of the error it must cause: a value out of range,
  // an unknown key, an unknown axle name and a visual that cannot be found.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"radius": 0})", "must be above 0"},
      {R"({"wobble": 1})", "unknown wheel setting \"wobble\""},
      {R"({"axle": "Middle"})", "unknown value 'Middle'"},
      {R"({"visual": "./Nowhere"})", "Nowhere"},
  };
  for (const auto& [wheel, reason] : cases) {
    SCOPED_TRACE(wheel);
    // The wheel is spliced into the `wheels` array and the tail closes every open bracket. The
    // same file name is written each time, so each load has to read the new content.
    WriteContent("badcar", std::string(R"({"objects": [{"name": "Bad", "components": [
      {"type": "Rigidbody"}, {"type": "VehicleController", "wheels": [)") +
                               wheel + "]}]}]}");
    std::string error;
    EXPECT_FALSE(LoadTemplate("badcar", error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST_F(VehicleTest, EngineSoundCrossfadesWithSpeedAndTurnsOff) {
  auto audio = AudioService::Open(engine().Clock(), RC_SOURCE_DIR "/content/audio", true);
  ASSERT_TRUE(audio) << audio.error();
  engine().AddService(audio->get());
  // Replacing zero characters inserts the clip names just before `maximumSpeed`, and the trailing
  // comma keeps the JSON valid. If kTestCar lost that key, find would return npos and replace
  // would throw.
  WriteContent("loudcar", std::string(kTestCar).replace(
                              std::string(kTestCar).find("\"maximumSpeed\""), 0,
                              R"("engineIdleClip": "engine_idle", "engineLowClip": "engine_low",
                                 "engineHighClip": "engine_high", "skidClip": "skid", )"));
  GameObject* go = Instantiate("loudcar");
  auto* car = go->GetComponent<VehicleController>();
  RunFor(1.0);
  AudioSource* idle = car->SoundSource("Engine Idle AudioSource");
  AudioSource* high = car->SoundSource("Engine High AudioSource");
  ASSERT_NE(idle, nullptr);
  ASSERT_NE(high, nullptr);
  EXPECT_GT(idle->volume, 0.5f);
  // At rest the high-speed loop must be fully silent, and after 8 s of gas the two have swapped
  // roles.
  EXPECT_EQ(high->volume, 0.0f);
  EXPECT_TRUE(idle->isPlaying());
  const float idlePitch = idle->pitch;

  Hold(*car, 1, 0, 0);
  RunFor(8.0);
  EXPECT_EQ(idle->volume, 0.0f);
  EXPECT_GT(high->volume, 0.5f);
  // Pitch follows speed too, so at full speed it has to be above the idle pitch noted earlier.
  EXPECT_GT(high->pitch, idlePitch);

  // The game silences the skid source by deactivating it; the controller leaves it alone.
  car->SoundSource("Skid Sound AudioSource")->gameObject().SetActive(false);
  Hold(*car, 0, 0, 1);
  RunFor(1.0);

  car->SetEngineAudio(EngineAudioMode::Off);
  // The mode change gets two frames to take effect before the sources are checked.
  Frames(2);
  EXPECT_FALSE(idle->isPlaying());
  EXPECT_FALSE(high->isPlaying());
  car->SetEngineAudio(EngineAudioMode::ThreeSource);
  Frames(2);
  EXPECT_TRUE(high->isPlaying());
  // The car and its sound sources go before the service is removed, and the service must leave the
  // engine before `audio` is destroyed at the end of the test.
  DestroyImmediate(go);
  engine().RemoveService(audio->get());
}

}  // namespace rc::test
