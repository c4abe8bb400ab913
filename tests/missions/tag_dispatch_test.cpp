// Every trigger tag the player's vehicle reacts to, driven into twice on open grass beside the
// first level's town: which event it raises, what it does to the vehicle, and whether the
// volume retires (its collider off, or its whole object off) or stays armed for a second entry.

#include <gtest/gtest.h>

#include <optional>

#include "core/car_components.h"
#include "core/level_control.h"
#include "core/reference_manager.h"
#include "hud/gameplay_ui_controller.h"
#include "levels/world_fixture.h"
#include "missions/mission_collider.h"
#include "platform/animation/animator.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/path_follower.h"

namespace roadcrew {
namespace {

using rc::Key;

// How a volume is left after the first entry. Collider means its collider is disabled while the
// object stays active, Object means the whole object is inactive, and Never means both stay on, so
// a second entry raises the event again.
enum class Retires { Collider, Object, Never };
// Stopping is compared with the vehicle's own stoppingDrag, Roller with 5 for both drag and top
// speed, and Untouched with the 0.01 a gas press sets.
enum class Drag { Stopping, Roller, Untouched };

struct TagCase {
  const char* tag;
  const char* event;  // null: none
  Drag drag;
  bool skidOff;  // the skid source switched off
  Retires retires;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the tag for a failing
// case instead of the struct's raw bytes.
void PrintTo(const TagCase& c, std::ostream* os) {
  *os << c.tag;
}

// The last three rows raise no event. "NPCRagdoll" still has effects, which the test body checks
// by tag; "Player" and the empty tag must leave the vehicle and the volume as they were.
const TagCase kCases[] = {
    {"MissionComplete", "MissionCollider.OnMissionCompleted", Drag::Stopping, false,
     Retires::Collider},
    {"MissionFail", "MissionCollider.OnMissionFailed", Drag::Untouched, false, Retires::Collider},
    {"AttachTrailer", "MissionCollider.OnEnteredAttachTrailerTrigger", Drag::Stopping, false,
     Retires::Collider},
    {"AccidentCarPick", "MissionCollider.OnEnteredAccidentCarPickTrigger", Drag::Stopping, true,
     Retires::Collider},
    {"PassengerTrigger", "MissionCollider.OnEnteredPassengerTrigger", Drag::Stopping, true,
     Retires::Collider},
    {"DropAsphalt", "MissionCollider.OnEnteredDropAsphaltTrigger", Drag::Stopping, true,
     Retires::Object},
    {"StartRollerTrigger", "MissionCollider.OnEnteredStartRollerTrigger", Drag::Roller, true,
     Retires::Object},
    {"CraneCarPickTrigger", "MissionCollider.OnEnteredCraneCarPickTrigger", Drag::Stopping, true,
     Retires::Never},
    {"FireTruckStart", "MissionCollider.OnEnteredStartFireTruckTrigger", Drag::Stopping, true,
     Retires::Collider},
    {"Checkpoint", "MissionCollider.OnEnteredCheckpoint", Drag::Stopping, true, Retires::Never},
    {"NPCRagdoll", nullptr, Drag::Untouched, false, Retires::Never},
    {"Player", nullptr, Drag::Untouched, false, Retires::Never},
    {"", nullptr, Drag::Untouched, false, Retires::Never},
};

constexpr glm::vec3 kStart{60.0f, 0.6f, 0.0f};  // on the grass east of the town
constexpr float kVolumeZ = 9.0f;
constexpr float kCoastFrom = 4.0f;  // m of z where the run-up ends, short of the volume

class TagDispatch : public test::WorldTest, public ::testing::WithParamInterface<TagCase> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    OpenLevel("levels/TownStreets", /*fromSplash=*/false);
    if (!GameplayUIController::Instance()) {
      world().CreateGameObject("Hud")->AddComponent<GameplayUIController>();
    }
    Run(1.5);
    ASSERT_NE(Player(), nullptr);
    record_ = Player()->GetComponent<CarComponents>();
    controller_ = Player()->GetComponent<rc::VehicleController>();
    volume_ = world().CreateGameObject("Volume");
    volume_->SetTag(GetParam().tag);
    volume_->transform().SetPosition({kStart.x, 1.5f, kVolumeZ});
    auto* box = volume_->AddComponent<rc::BoxCollider>();
    box->size = {6.0f, 3.0f, 1.0f};
    box->isTrigger = true;
  }

  /// Stands the vehicle at the start, runs it up with W and lets go, so that it coasts into
  /// the volume with no pedal held (a held pedal ends a stop at once); runs until `event` has
  /// been raised `count` times, or the vehicle is past the volume or at rest.
  void DriveThrough(const char* event, int count) {
    rc::Rigidbody* body = PlayerBody();
    body->SetPosition(kStart);
    body->SetRotation(glm::quat(1, 0, 0, 0));
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    Run(0.3);
    Press(Key::W);
    RunUntil([&] { return Player()->transform().Position().z > kCoastFrom; }, 8.0);
    Release(Key::W);
    Step(2);
    RunUntil(
        [&] {
          return (event && EventCount(event) >= count) ||
                 Player()->transform().Position().z > kVolumeZ + 6.0f || PlayerSpeed() < 0.05f;
        },
        8.0);
    Step();  // the same frame's dispatch has finished
  }

  // A missing source also reads as off, so the test asserts that it is on before driving.
  bool SkidSourceOn() const {
    rc::Transform* skid = Player()->transform().Find("All Audio Sources/Skid Sound AudioSource");
    return skid && skid->gameObject().activeSelf();
  }

  CarComponents* record_ = nullptr;
  rc::VehicleController* controller_ = nullptr;
  rc::GameObject* volume_ = nullptr;
};

TEST_P(TagDispatch, AppliesItsEffectAndRetiresAsItsTagSays) {
  const TagCase& c = GetParam();
  LevelControl::reverseLevel = true;  // only "AttachTrailer" clears it
  LevelControl::checkpointCounter = 1;
  if (std::string(c.tag) == "NPCRagdoll") {
    volume_->AddComponent<rc::Animator>();
    volume_->AddComponent<rc::PathFollower>();
  }
  ASSERT_TRUE(SkidSourceOn());

  DriveThrough(c.event, 1);
  if (c.event) {
    EXPECT_EQ(EventCount(c.event), 1);
  }
  EXPECT_EQ(EventsStartingWith("MissionCollider.").size(),
            c.event ? (std::string(c.tag) == "Checkpoint" ? 2u : 1u) : 0u)
      << "one event per entry (a checkpoint also raises its numbered one)";
  switch (c.drag) {
    case Drag::Stopping:
      EXPECT_FLOAT_EQ(PlayerBody()->drag, record_->stoppingDrag);
      break;
    case Drag::Roller:
      EXPECT_FLOAT_EQ(PlayerBody()->drag, 5.0f);
      EXPECT_FLOAT_EQ(controller_->maximumSpeed, 5.0f);
      break;
    case Drag::Untouched:
      EXPECT_FLOAT_EQ(PlayerBody()->drag, 2.0f) << "as letting go of the gas left it";
      break;
  }
  EXPECT_EQ(SkidSourceOn(), !c.skidOff);
  const std::string tag = c.tag;
  EXPECT_EQ(LevelControl::reverseLevel, tag != "AttachTrailer");
  if (tag == "MissionComplete") {
    EXPECT_EQ(controller_->direction, 0) << "a reverse level's end";
  }
  if (tag == "NPCRagdoll") {
    EXPECT_FALSE(volume_->GetComponent<rc::Animator>()->enabled());
    Step();
    EXPECT_EQ(volume_->GetComponent<rc::PathFollower>(), nullptr) << "its follower destroyed";
    auto* camera = ReferenceManager::Instance()->driveCamera->GetComponent<rc::DrivingCamera>();
    EXPECT_EQ(camera->Target(), nullptr) << "the failure sequence let go of the vehicle";
  }
  auto* collider = volume_->GetComponent<rc::Collider>();
  EXPECT_EQ(volume_->activeSelf(), c.retires != Retires::Object);
  EXPECT_EQ(collider->enabled(), c.retires != Retires::Collider);

  Run(0.5);
  DriveThrough(c.event, 2);
  if (c.event) {
    EXPECT_EQ(EventCount(c.event), c.retires == Retires::Never ? 2 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTag, TagDispatch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TagCase>& info) {
                           // GoogleTest does not accept an empty parameter name, so the row
                           // without a tag needs a substitute.
                           const std::string tag = info.param.tag;
                           return tag.empty() ? std::string("Untagged") : tag;
                         });

}  // namespace
}  // namespace roadcrew
