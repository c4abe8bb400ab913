// The first level played as a player plays it: W, A, S and D pressed and released through the
// injected input, the vehicle driven down the main street through its checkpoints, the coin
// and the loose cone to the garage, or off the road into the construction pit.

#include <gtest/gtest.h>

#include "core/car_components.h"
#include "core/level_control.h"
#include "hud/drive_input_gate.h"
#include "hud/gameplay_ui_controller.h"
#include "levels/autopilot_route.h"
#include "levels/world_fixture.h"
#include "missions/mission_collider.h"
#include "platform/scenario/service.h"

namespace roadcrew {
namespace {

using rc::Key;
using S = StaticVariables;

constexpr float kDrivingDrag = 0.01f;  // what a gas press sets
constexpr float kReleasedDrag = 2.0f;  // what letting go of the gas sets
constexpr float kCrawl = 1.5f;         // m/s: a vehicle held back
constexpr float kDrivingOn = 6.0f;     // m/s: a vehicle driven on through a gate
constexpr float kAtRest = 0.05f;       // m/s
constexpr double kFewSeconds = 3.0;
constexpr float kFirstGateZ = 50.0f;  // m along the street

// The mission's events along the main street: three gates, each a checkpoint and its
// numbered one, then the garage.
const std::vector<std::string> kMainStreetEvents = {
    "MissionCollider.OnEnteredCheckpoint", "MissionCollider.OnEnteredFirstCheckpoint",
    "MissionCollider.OnEnteredCheckpoint", "MissionCollider.OnEnteredSecondCheckpoint",
    "MissionCollider.OnEnteredCheckpoint", "MissionCollider.OnEnteredThirdCheckpoint",
    "MissionCollider.OnMissionCompleted"};

class TownStreets : public test::WorldTest {
 protected:
  /// After Next: the level opens straight into driving.
  void Open(bool withHud) {
    OpenLevel("levels/TownStreets", /*fromSplash=*/false);
    if (withHud && !GameplayUIController::Instance()) {
      world().CreateGameObject("Hud")->AddComponent<GameplayUIController>();
    }
    Run(1.5);  // the vehicle settles and its mission collider finds it
    ASSERT_NE(Player(), nullptr);
    record_ = Player()->GetComponent<CarComponents>();
    ASSERT_NE(record_, nullptr);
  }

  float Drag() const { return PlayerBody()->drag; }
  glm::vec3 Where() const { return Player()->transform().Position(); }

  /// The player lets go of `key` at a stop, waits for the vehicle to stand, and presses it
  /// again. Returns the seconds it took to come to rest.
  double LetGoUntilAtRest(Key key) {
    Release(key);
    int frames = 0;
    EXPECT_TRUE(RunUntil(
        [&] {
          ++frames;
          return PlayerSpeed() < kAtRest;
        },
        kFewSeconds))
        << "still moving at " << PlayerSpeed() << " m/s";
    return frames * kFrame;
  }

  /// Teleports the vehicle, standing, to `position` facing +z.
  void PlaceAt(glm::vec3 position) {
    rc::Rigidbody* body = PlayerBody();
    body->SetPosition(position);
    body->SetRotation(glm::quat(1, 0, 0, 0));
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    Run(0.5);
  }

  CarComponents* record_ = nullptr;
};

TEST_F(TownStreets, DrivingTheMainStreetToTheGarageShowsEveryTagsEffect) {
  Open(/*withHud=*/true);
  EXPECT_EQ(LevelControl::checkpointCounter, 1);
  rc::GameObject* coin = InLevel("Mission/Coin");
  rc::GameObject* cone = InLevel("Mission/TrafficCone");
  ASSERT_TRUE(coin && cone);
  const glm::vec3 coneStart = cone->transform().Position();

  Press(Key::W);
  Step(2);
  EXPECT_FLOAT_EQ(Drag(), kDrivingDrag);
  float speedAtCone = 0.0f;
  for (int checkpoint = 1; checkpoint <= 3; ++checkpoint) {
    SCOPED_TRACE(checkpoint);
    ASSERT_TRUE(RunUntil(
        [&] {
          if (!cone->GetComponent<rc::Rigidbody>()) speedAtCone = PlayerSpeed();
          return EventCount("MissionCollider.OnEnteredCheckpoint") >= checkpoint;
        },
        40.0))
        << "never reached checkpoint " << checkpoint << "; the vehicle is at z " << Where().z;
    EXPECT_EQ(LevelControl::checkpointCounter, checkpoint + 1);
    Run(1.0);  // the gas still held: the gate's stop ends at once and the car drives on
    EXPECT_FLOAT_EQ(Drag(), kDrivingDrag);
    EXPECT_GT(PlayerSpeed(), kDrivingOn);
    if (checkpoint == 2) {
      EXPECT_EQ(store().GetInt(S::numOfCoins), 100) << "the coin between checkpoints 1 and 2";
      EXPECT_FALSE(coin->activeSelf()) << "animated away a second after the pick-up";
      EXPECT_FALSE(coin->GetComponent<rc::Collider>()->enabled());
    }
  }
  // The cone between checkpoints 2 and 3 was knocked away: now a solid body, pushed ahead.
  EXPECT_GT(speedAtCone, 5.0f);
  auto* coneBody = cone->GetComponent<rc::Rigidbody>();
  ASSERT_NE(coneBody, nullptr);
  EXPECT_FALSE(cone->GetComponent<rc::Collider>()->isTrigger);
  EXPECT_GT(cone->transform().Position().z, coneStart.z + 1.0f);

  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnMissionCompleted", 40.0))
      << "never reached the garage; the vehicle is at z " << Where().z;
  EXPECT_FLOAT_EQ(Drag(), record_->stoppingDrag);
  Run(1.0);
  EXPECT_LT(PlayerSpeed(), kCrawl) << "the completion holds it, though the gas is still held";
  EXPECT_LT(LetGoUntilAtRest(Key::W), kFewSeconds);
  EXPECT_NEAR(Where().x, 2.5f, 1.5f) << "it stayed in its lane";

  EXPECT_EQ(EventsStartingWith("MissionCollider."), kMainStreetEvents);
  EXPECT_EQ(EventCount("GameplayUIController.OnMissionComplete"), 1);
  EXPECT_EQ(LevelControl::checkpointCounter, 4);
  const int levels = GameManager::Instance()->PlayableLevels();
  const int number = test::LevelNumber("levels/TownStreets");
  EXPECT_EQ(store().GetInt(S::numOfUnlockedLevels), number < levels ? number + 1 : 1)
      << "the next one unlocked";
}

TEST_F(TownStreets, SteeringOffTheRoadIntoThePitFailsTheMission) {
  Open(/*withHud=*/true);
  Press(Key::W);
  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnEnteredCheckpoint", 30.0));
  ASSERT_TRUE(RunUntil([&] { return Where().z > 78.0f; }, 20.0));
  Press(Key::A);  // across the left lane and the pavement
  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnMissionFailed", 10.0))
      << "the vehicle went to " << Where().x << ", " << Where().z;
  Release(Key::A);
  Release(Key::W);
  EXPECT_LT(Where().x, -5.0f) << "past the road's edge";
  Run(3.0);
  EXPECT_EQ(EventCount("MissionCollider.OnMissionFailed"), 1);
  EXPECT_EQ(EventCount("MissionCollider.OnMissionCompleted"), 0);
}

// A gate's stop holds a vehicle that coasts in with the gas let go, until the gas is
// pressed again.
TEST_F(TownStreets, AGateStopsACarCoastingInUntilTheGasIsPressedAgain) {
  Open(/*withHud=*/true);
  Press(Key::W);
  ASSERT_TRUE(RunUntil([&] { return Where().z > kFirstGateZ - 12.0f; }, 20.0));
  Release(Key::W);
  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnEnteredCheckpoint", 10.0))
      << "it stopped short, at z " << Where().z;
  Step();
  EXPECT_FLOAT_EQ(Drag(), record_->stoppingDrag);
  EXPECT_TRUE(RunUntil([&] { return PlayerSpeed() < kAtRest; }, kFewSeconds))
      << "still moving at " << PlayerSpeed() << " m/s";
  Press(Key::W);
  Step(2);
  EXPECT_FLOAT_EQ(Drag(), kDrivingDrag);
  Run(2.0);
  EXPECT_GT(PlayerSpeed(), kDrivingOn);
}

// With the interface's hold on the controls off (the completion and failure panels would
// hide them), the player can drive through each volume again.
TEST_F(TownStreets, RetiredVolumesIgnoreASecondEntryAndCheckpointsCountOnlyToFour) {
  Open(/*withHud=*/false);
  if (auto* gate = world().FindObjectOfType<DriveInputGate>()) gate->SetEnabled(false);
  const struct {
    const char* event;
    glm::vec3 before;  // where the run-up starts
  } retired[] = {{"MissionCollider.OnMissionCompleted", {2.5f, 0.6f, 226.0f}},
                 {"MissionCollider.OnMissionFailed", {-16.0f, 0.6f, 74.0f}}};
  for (const auto& volume : retired) {
    SCOPED_TRACE(volume.event);
    for (int pass = 0; pass < 2; ++pass) {
      PlaceAt(volume.before);
      Press(Key::W);
      RunUntil([&] { return Where().z > volume.before.z + 16.0f; }, 10.0);
      LetGoUntilAtRest(Key::W);
    }
    EXPECT_EQ(EventCount(volume.event), 1);
  }

  // Through the third gate forward, back, forward and back: four checkpoint entries.
  ASSERT_EQ(LevelControl::checkpointCounter, 1);
  PlaceAt({2.5f, 0.6f, 160.0f});
  for (int entry = 1; entry <= 4; ++entry) {
    SCOPED_TRACE(entry);
    const Key key = entry % 2 ? Key::W : Key::S;
    const int before = EventCount("MissionCollider.OnEnteredCheckpoint");
    Press(key);
    ASSERT_TRUE(RunUntilEvent("MissionCollider.OnEnteredCheckpoint", 15.0, before + 1));
    LetGoUntilAtRest(key);
    Press(key);  // on through the gate
    RunUntil([&] { return std::abs(Where().z - 170.0f) > 6.0f; }, 10.0);
    LetGoUntilAtRest(key);
  }
  EXPECT_EQ(LevelControl::checkpointCounter, 4);
  EXPECT_EQ(EventCount("MissionCollider.OnEnteredFirstCheckpoint"), 1);
  EXPECT_EQ(EventCount("MissionCollider.OnEnteredSecondCheckpoint"), 1);
  EXPECT_EQ(EventCount("MissionCollider.OnEnteredThirdCheckpoint"), 1);
  EXPECT_EQ(EventCount("MissionCollider.OnEnteredCheckpoint"), 4);
}

// The level's own route, as the program's --autopilot plays it: from the menu after launch,
// through the interface's Play button and every gate, to the level-complete panel.
TEST_F(TownStreets, ItsAutopilotRoutePlaysItToTheGarage) {
  std::string error;
  std::unique_ptr<rc::ScenarioService> autopilot =
      MakePlaythrough(/*autopilot=*/true, std::nullopt, [] { return 0; }, error);
  ASSERT_TRUE(autopilot) << error;
  engine().AddService(autopilot.get());
  OpenLevel("levels/TownStreets", /*fromSplash=*/true);
  RunUntil([&] { return autopilot->Result().finished; }, 300.0);
  engine().RemoveService(autopilot.get());
  ASSERT_TRUE(autopilot->Result().finished) << "the autopilot did not finish in time";
  EXPECT_TRUE(autopilot->Result().passed) << autopilot->Result().message;
  EXPECT_EQ(EventsStartingWith("MissionCollider."), kMainStreetEvents);
  EXPECT_EQ(store().GetInt(S::numOfCoins), 100) << "the coin is on its way";
  EXPECT_EQ(InLevel("Mission/TrafficCone"), nullptr)
      << "and the cone, knocked over on the way, is cleared off the road";
}

}  // namespace
}  // namespace roadcrew
