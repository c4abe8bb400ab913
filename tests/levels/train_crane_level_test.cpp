// The dry-port level over its real content: the train's view and controls, how Play brings
// them when the level opens on its menu, the handbrake worked by the player's Space key, the
// engine's clips, and the loading crane put to work as the level does it (its arm's limits,
// a loading target that is there before the pick, and the drop's scaled-time waits).

#include <gtest/gtest.h>

#include <cmath>

#include "core/tool_inputs.h"
#include "levels/train_components.h"
#include "levels/train_manager.h"
#include "levels/train_n_crane_level.h"
#include "levels/world_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/time/clock.h"
#include "vehicles/mobile_crane_controller.h"

namespace roadcrew {
namespace {

// Looked up by name before the tests run, so they follow the level wherever it stands in the level
// list.
const int kDryPort = test::LevelNumber("levels/DryPort");
const int kRailYard = test::LevelNumber("levels/RailYard");
// One button both picks and drops: PickTheCar and DropTheCar click the same path, and what the
// crane's ray is on decides which.
constexpr const char* kCranePick = "HUD/ToolCanvas/CraneControls/PickDropButton";

// The accessors go through GameManager on each call, so they give the right objects after a second
// OpenLevel. A reference a test has kept belongs to the level it was taken from and must be taken
// again. They check nothing for null: open a level first.
class DryPort : public test::WorldTest {
 protected:
  TrainNCraneLevel& Level() const {
    return *GameManager::Instance()->level->GetComponent<TrainNCraneLevel>();
  }
  TrainManager& Train() const { return *Level().train->GetComponent<TrainManager>(); }
  ToolInputs& TrainRecord() const { return *Level().train->GetComponent<ToolInputs>(); }
  MobileCraneController& Crane() const {
    return *Level().mobileCraneStatic->GetComponent<MobileCraneController>();
  }
  // An unset control canvas counts as not shown, and a camera or canvas under an inactive parent
  // does too.
  bool TrainViewShown() const {
    return Level().trainCamera->activeInHierarchy() && Level().trainControlCanvas &&
           Level().trainControlCanvas->activeInHierarchy();
  }
  // The frame run after the click lets its effects show before the caller looks. A failed
  // assertion here leaves only this helper, not the test that called it.
  void Click(const std::string& path) {
    const rc::UiResult clicked = rc::UiService::Current()->Click(path);
    ASSERT_TRUE(clicked) << clicked.message;
    Step();
  }
  /// Played straight in, the train at full throttle to its stop; then the level hands the
  /// crane its work as the truck's arrival at its spot would.
  void CraneAtWork(int level = kDryPort) {
    OpenLevel(level, false);
    Run(2.5);
    Train().SetSliderValue(Train().maxSpeed);
    // Event counts add up over the levels a test opens, so the wait is for one more than there
    // have been, not for the first.
    const char* stopped = "TrainStopTrigger.OnEnteredTrainStop";
    ASSERT_TRUE(RunUntilEvent(stopped, 90.0, EventCount(stopped) + 1));
    Run(3.0);
    Level().StartCraneWork();
    Run(5.0);
    ASSERT_TRUE(Crane().joystick && Crane().joystick->gameObject().activeInHierarchy());
  }
  /// The crane turned straight toward the car, its arm where it stands, and the pick pressed.
  void PickTheCar() {
    MobileCraneController& crane = Crane();
    rc::Transform& upper = crane.rotatingObj->transform();
    // The yaw is measured from +z toward +x: a car 3 m along both axes gives atan2(3, 3), 45
    // degrees.
    glm::vec3 toCar = crane.cargocarcenterCube->transform().Position() - upper.Position();
    toCar.y = 0.0f;
    upper.SetRotation(rc::EulerToQuat({0.0f, glm::degrees(std::atan2(toCar.x, toCar.z)), 0.0f}));
    // The flag changes only as frames run, so turning the crane is not enough: the click has to
    // wait until the ray is on the car.
    ASSERT_TRUE(RunUntil([&] { return crane.isHitWithAccidentedCar; }, 2.0))
        << "the ray never found the car";
    Click(kCranePick);
  }
  /// The crane in its drop pose over the wagon, and the drop pressed.
  void DropTheCar() {
    // The pose comes from the crane's own fields, and only the arm's z is replaced, so its
    // sideways and vertical offsets stay as the level set them.
    MobileCraneController& crane = Crane();
    crane.rotatingObj->transform().SetLocalEulerAngles({0.0f, crane.rotatingObjYRot, 0.0f});
    glm::vec3 arm = crane.thirdArm->transform().LocalPosition();
    arm.z = crane.thirdArmZPos;
    crane.thirdArm->transform().SetLocalPosition(arm);
    ASSERT_TRUE(RunUntil([&] { return crane.isHitWithCarDropTrain; }, 2.0))
        << "the ray never found the wagon's loading target";
    Click(kCranePick);
  }
};

TEST_F(DryPort, PlayedStraightInTheTrainViewComesTwoSecondsInWithTheKeysOnTheTrain) {
  OpenLevel(kDryPort, false);
  // With the check a second later this brackets the switch: not yet at 1.5 s, done by 2.5 s.
  Run(1.5);
  EXPECT_FALSE(Level().trainCamera->activeInHierarchy());
  Run(1.0);
  EXPECT_TRUE(TrainViewShown());
  EXPECT_EQ(ToolInputs::Player(), &TrainRecord());
  EXPECT_FALSE(Level().player->activeSelf()) << "the crane truck waits until the train stops";
  Run(0.6);
  rc::GameObject* banner = world().Find("HUD/ObjectivePanel/Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->activeInHierarchy()) << "the train's objective shows";
}

TEST_F(DryPort, OpenedOnItsMenuTheTrainViewWaitsForPlay) {
  OpenLevel(kDryPort, true);
  // Well past the 2.5 s by which a level played straight in shows the train, so a view still
  // hidden is waiting for Play and is not just late.
  Run(4.0);
  // Level() dereferences this pointer, so it is checked before the first use.
  ASSERT_TRUE(GameManager::Instance()->level) << "no level was built";
  EXPECT_FALSE(TrainViewShown());
  EXPECT_TRUE(Level().menuCam->activeInHierarchy());
  Click("HUD/MainMenu/PlayButton");
  EXPECT_TRUE(TrainViewShown());
  EXPECT_FALSE(Level().menuCam->activeInHierarchy());
  EXPECT_FALSE(Level().driveCanvas->activeInHierarchy());
}

TEST_F(DryPort, TheHandbrakePullsTheSliderDownAFifthPerFrameAndTheSpeedFollowsFaster) {
  OpenLevel(kDryPort, false);
  Run(2.5);
  Press(rc::Key::W);
  Run(3.0);
  Release(rc::Key::W);
  Step();
  TrainManager& train = Train();
  const float slider = train.SliderValue();
  ASSERT_GT(slider, 8.0f) << "W raises the throttle";
  Press(rc::Key::Space);
  Step(2);  // the key reaches the record, then the train
  EXPECT_TRUE(train.HandBrakedown);
  EXPECT_FLOAT_EQ(train.x, TrainManager::kHandbrakeRate);
  // Both values are read with the handbrake already on, so the single frame that follows shows one
  // step of each.
  const float before = train.SliderValue();
  const float speedBefore = train.Speed;
  Step();
  EXPECT_NEAR(train.SliderValue(), before - TrainManager::kHandbrakeStep, 1e-3f);
  // Each frame closes 0.8 * kFrame of the gap to the set value. At 60 frames a second, a speed of
  // 10 with 8 set falls by 2 * 0.0133, to about 9.973.
  EXPECT_NEAR(
      train.Speed,
      speedBefore + (train.slidervalueset - speedBefore) * 0.8f * static_cast<float>(kFrame),
      1e-3f);
  // The slider was read before the brake, so this covers the whole pull; the extra frame makes up
  // for the cast rounding down. Frames left over also prove that the slider stops at zero.
  Step(static_cast<int>(slider / TrainManager::kHandbrakeStep) + 1);
  EXPECT_FLOAT_EQ(train.SliderValue(), 0.0f);
  EXPECT_FLOAT_EQ(train.slidervalueset, 0.0f);
  const float rolling = train.Speed;
  Run(1.0);
  // With zero set, each frame keeps 1 - 0.8 / 60 of the speed, so after 60 frames about 0.447 is
  // left: 10 falls to 4.47.
  EXPECT_NEAR(train.Speed, rolling * std::pow(1.0f - 0.8f * static_cast<float>(kFrame), 60.0f),
              1e-3f)
      << "the speed falls at the handbrake's rate";
  Release(rc::Key::Space);
  Step(2);
  EXPECT_FALSE(train.HandBrakedown);
  EXPECT_FLOAT_EQ(train.x, TrainManager::kRate);
}

TEST_F(DryPort, TheEngineClipsStartOnlyWhenTheTrainSetsOffOrComesToAStandstill) {
  OpenLevel(kDryPort, false);
  Run(2.5);
  TrainManager& train = Train();
  auto* sound = train.GetComponent<TrainComponents>();
  rc::AudioSource& source = *sound->audioSource;
  EXPECT_EQ(source.clip.Name(), "train_idle");
  const rc::AssetRef<rc::AudioClip> other = sound->trainHorn;
  // Gives the name of the clip on the source, not whether it is sounding. The horn serves as a
  // marker: any engine clip started afterwards would replace it.
  auto playing = [&] { return source.clip.Name(); };

  source.clip = other;  // a restart would put the idle clip back
  Run(0.5);
  EXPECT_EQ(playing(), "train_horn") << "standing on, the idle clip is not restarted";
  train.SetSliderValue(5.0f);
  Step(2);
  EXPECT_EQ(playing(), "train_slow");
  source.clip = other;
  Run(1.0);
  EXPECT_EQ(playing(), "train_horn") << "rolling on, the slow clip is not restarted";
  train.SetSliderValue(0.0f);
  // Set by hand, because the speed only eases toward the slider's value and would take long to
  // come to a standstill.
  train.Speed = 0.0f;
  Step(2);
  EXPECT_EQ(playing(), "train_idle");

  sound->PlayBrake();
  EXPECT_EQ(playing(), "train_brake");
  // The same throttle started the slow clip earlier in this test, so the brake clip staying on
  // shows that PlayBrake ended that.
  train.SetSliderValue(5.0f);
  Run(1.0);
  EXPECT_EQ(playing(), "train_brake") << "after the stop no engine clip starts again";
}

TEST_F(DryPort, TheArmStopsAtItsReachWithinTheFrameThatOvershoots) {
  CraneAtWork();
  MobileCraneController& crane = Crane();
  Press(rc::Key::I);
  // Checked after every frame, since an overshoot put right one frame later would not show at the
  // end. The margin is for float rounding only.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    Step();
    ASSERT_LE(crane.thirdArm->transform().LocalPosition().z, crane.thirdArmMax + 1e-5f)
        << "frame " << frame;
  }
  // Also proves that the arm moved: one that never left its place would pass the loop above.
  EXPECT_FLOAT_EQ(crane.thirdArm->transform().LocalPosition().z, crane.thirdArmMax);
  Release(rc::Key::I);
  Press(rc::Key::K);
  Run(8.0);
  Release(rc::Key::K);
  EXPECT_FLOAT_EQ(crane.thirdArm->transform().LocalPosition().z, crane.thirdArmMin);
}

TEST_F(DryPort, ALoadingTargetThereBeforeThePickArmsTheDropAtOnce) {
  CraneAtWork();
  MobileCraneController& crane = Crane();
  // Switched on by hand, with no car picked, so the ray can meet the target before the usual order
  // of events.
  Level().carDropTrigger->SetActive(true);
  crane.rotatingObj->transform().SetLocalEulerAngles({0.0f, crane.rotatingObjYRot, 0.0f});
  glm::vec3 arm = crane.thirdArm->transform().LocalPosition();
  arm.z = crane.thirdArmZPos;
  crane.thirdArm->transform().SetLocalPosition(arm);
  // Two frames and no longer wait: the drop must be armed at once.
  Step(2);
  EXPECT_TRUE(crane.isHitWithCarDropTrain);
  EXPECT_FALSE(crane.isHitWithAccidentedCar);
  rc::GameObject* button = nullptr;
  if (rc::Transform* found = crane.Controls()->transform().Find("PickDropButton")) {
    button = &found->gameObject();
  }
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->activeInHierarchy());
}

TEST_F(DryPort, TheDropWaitsInScaledTimeSoAPauseHoldsItBeforeTheMissionCompletes) {
  CraneAtWork();
  MobileCraneController& crane = Crane();
  PickTheCar();
  ASSERT_TRUE(RunUntilEvent("MobileCraneController.OnCargoCarPicked", 10.0));
  DropTheCar();
  ASSERT_TRUE(RunUntilEvent("MobileCraneController.OnCargoCarDropped", 10.0));
  // Frames still run at scale zero, so only waits in scaled time stand still. Nothing between here
  // and the reset may leave the test early, or the scale would stay at zero.
  rc::Time::SetTimeScale(0.0f);
  Run(5.0);
  EXPECT_EQ(EventCount("GameplayUIController.OnMissionComplete"), 0);
  EXPECT_FLOAT_EQ(Train().Speed, 0.0f);
  rc::Time::SetTimeScale(1.0f);
  // Less time than the pause lasted, so a wait in real time would have ended during the pause and
  // failed the count above.
  ASSERT_TRUE(RunUntilEvent("GameplayUIController.OnMissionComplete", 3.0));
  EXPECT_GT(Train().Speed, 9.0f) << "the train leaves with the car";
  EXPECT_TRUE(crane.cargoCar->transform().IsChildOf(Level().trainTrailer->transform()));
}

// In both places the magnet comes down on the middle of the car's roof, and the car comes to
// rest on the middle of the wagon's deck, in line with the track.
TEST_F(DryPort, TheMagnetMeetsTheRoofAndTheCarLandsInLineOnTheDeck) {
  for (int level : {kDryPort, kRailYard}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    CraneAtWork(level);
    // An assertion that fails in the helper returns only from the helper; without this the loop
    // would go on with a crane that is not ready.
    if (HasFatalFailure()) return;
    MobileCraneController& crane = Crane();
    rc::Transform& car = crane.cargoCar->transform();
    // Taken before the pick, while the car still stands where the magnet must come down.
    const glm::vec3 roof = crane.cargocarcenterCube->transform().Position();
    PickTheCar();
    // Stops on the frame the car is attached to the magnet, to compare the two before the lift has
    // carried them far.
    ASSERT_TRUE(RunUntil([&] { return car.IsChildOf(crane.magnet->transform()); }, 5.0));
    const glm::vec3 magnet = crane.magnet->transform().Position();
    EXPECT_NEAR(magnet.x, roof.x, 0.1f);
    EXPECT_NEAR(magnet.z, roof.z, 0.1f);
    // The magnet's face is 0.35 below its origin and the roof 1.5 above the car's: a car at y 0.5
    // wants the magnet at 2.35.
    EXPECT_NEAR(magnet.y - 0.35f, car.Position().y + 1.5f, 0.1f) << "the face on the roof";
    const char* picked = "MobileCraneController.OnCargoCarPicked";
    ASSERT_TRUE(RunUntilEvent(picked, 10.0, EventCount(picked) + 1));
    DropTheCar();
    const char* dropped = "MobileCraneController.OnCargoCarDropped";
    ASSERT_TRUE(RunUntilEvent(dropped, 10.0, EventCount(dropped) + 1));
    const rc::Transform& wagon = Level().trainTrailer->transform();
    // In the wagon's own axes the same limits serve both levels, wherever the wagon stands and
    // whichever way it faces.
    const glm::vec3 onDeck = glm::inverse(wagon.LocalToWorld()) * glm::vec4(car.Position(), 1.0f);
    EXPECT_NEAR(onDeck.x, 0.0f, 0.15f) << "across the deck";
    EXPECT_NEAR(onDeck.z, 0.0f, 1.0f) << "along the deck";
    EXPECT_NEAR(onDeck.y, 1.3f, 0.1f) << "on the deck";
    // The absolute value accepts a car facing either end of the wagon; 0.999 allows about 2.5
    // degrees off the line.
    EXPECT_GT(std::abs(glm::dot(car.Forward(), wagon.Forward())), 0.999f) << "in line";
  }
}

}  // namespace
}  // namespace roadcrew
