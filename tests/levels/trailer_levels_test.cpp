// The trailer levels as a player backs up to the parked trailer with S held: the coupling
// cut-scene in its steps (the truck set in line, slid under the trailer, the parked trailer
// swapped for the truck's own, the camera and the engine set for the pair, the driving view
// back with the guide arrows swapped), the finish that cannot be reached before coupling, and
// a level that leaves its guide arrows unset.

#include <gtest/gtest.h>

#include "core/car_components.h"
#include "core/level_control.h"
#include "core/reference_manager.h"
#include "levels/level_number.h"
#include "levels/trailer_attach_level.h"
#include "levels/world_fixture.h"
#include "platform/ui/graphic.h"
#include "platform/vehicle/chase_view.h"
#include "platform/vehicle/driving_camera.h"
#include "vehicles/trailer_hitch.h"

namespace roadcrew {
namespace {

constexpr const char* kAttach = "MissionCollider.OnEnteredAttachTrailerTrigger";
constexpr const char* kCompleted = "MissionCollider.OnMissionCompleted";

struct TrailerLevel {
  const char* level;
  TrailerType type;
  const char* objective;  // once coupled
};

void PrintTo(const TrailerLevel& l, std::ostream* os) {
  *os << l.level;
}

float Flat(glm::vec3 a, glm::vec3 b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

class TrailerLevels : public test::WorldTest, public ::testing::WithParamInterface<TrailerLevel> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    const int n = test::LevelNumber(std::string("levels/") + GetParam().level);
    ASSERT_GT(n, 0) << "the level is in the level list";
    OpenLevel(n, /*fromSplash=*/false);
    Run(1.5);
    ASSERT_NE(Player(), nullptr);
    record_ = Player()->GetComponent<CarComponents>();
    level_ = GameManager::Instance()->level->GetComponent<TrailerAttachLevel>();
    ASSERT_NE(level_, nullptr);
    refs_ = ReferenceManager::Instance();
    ASSERT_NE(refs_, nullptr);
  }

  // Backs the truck up with S held until it reaches the coupling volume.
  void BackUpToTheTrailer() {
    Press(rc::Key::S);
    ASSERT_TRUE(RunUntilEvent(kAttach, 30.0)) << "the truck backed up to the trailer";
    Release(rc::Key::S);
  }

  rc::GameObject* Marker(const char* name) const { return InLevel(std::string("Mission/") + name); }

  CarComponents* record_ = nullptr;
  TrailerAttachLevel* level_ = nullptr;
  ReferenceManager* refs_ = nullptr;
};

TEST_P(TrailerLevels, CouplingPlaysTheCutSceneAndOpensTheFinish) {
  const TrailerLevel& p = GetParam();
  rc::GameObject* truck = Player();
  rc::GameObject* parked = level_->containerNonDrive.Get();
  rc::GameObject* finish = level_->missionCompleteTrigger.Get();
  rc::GameObject* own =
      p.type == TrailerType::oilTanker ? record_->oiltanker.Get() : record_->container.Get();
  rc::GameObject* other =
      p.type == TrailerType::oilTanker ? record_->container.Get() : record_->oiltanker.Get();
  ASSERT_NE(parked, nullptr);
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(parked->transform().Parent(), nullptr) << "stands in the world on its own";
  EXPECT_FALSE(finish->activeSelf());
  EXPECT_TRUE(refs_->driveCamera->activeSelf());

  BackUpToTheTrailer();
  // The cut-scene camera watches from its marker; the truck is set in line in front of the
  // trailer.
  EXPECT_FALSE(refs_->driveCamera->activeSelf());
  ASSERT_TRUE(refs_->cutsceneCamera->activeSelf());
  EXPECT_LT(glm::distance(refs_->cutsceneCamera->transform().Position(),
                          Marker("CutsceneCamPos")->transform().Position()),
            0.01f);
  EXPECT_FALSE(record_->pathCurve->activeSelf());
  Step();
  const glm::vec3 set = Marker("TruckPosForTrailerAttachment")->transform().Position();
  EXPECT_LT(Flat(truck->transform().Position(), set), 0.1f);
  EXPECT_FALSE(finish->activeSelf());

  Run(0.5 + 0.5);  // half a second, then half of the slide
  const glm::vec3 coupled = Marker("TrailerLerpPos")->transform().Position();
  const float along = Flat(truck->transform().Position(), coupled);
  EXPECT_GT(along, 1.0f);
  EXPECT_LT(along, Flat(set, coupled) - 1.0f) << "on its way under the trailer";
  EXPECT_TRUE(finish->activeSelf()) << "the finish is there once the slide begins";
  EXPECT_TRUE(parked->activeSelf());

  Run(0.6);  // the slide is over: coupled
  EXPECT_LT(Flat(truck->transform().Position(), coupled), 0.1f);
  EXPECT_FALSE(parked->activeSelf());
  ASSERT_TRUE(own->activeSelf());
  EXPECT_FALSE(other->activeSelf());
  EXPECT_LT(Flat(own->transform().Position(), parked->transform().Position()), 0.1f)
      << "the truck's trailer shows where the parked one stood";
  auto* chase = truck->GetComponent<rc::ChaseView>();
  EXPECT_FLOAT_EQ(chase->distance, TrailerAttachLevel::kCameraDistance);
  EXPECT_FLOAT_EQ(chase->height, TrailerAttachLevel::kCameraHeight);
  EXPECT_FLOAT_EQ(chase->angle, TrailerAttachLevel::kCameraAngle);
  EXPECT_FLOAT_EQ(truck->GetComponent<rc::VehicleController>()->engineTorque,
                  own->GetComponent<TrailerHitch>()->towingTorque);
  EXPECT_EQ(record_->objectiveText->GetComponent<rc::Text>()->text, p.objective);

  Run(1.05);  // a second later the driving view is back
  EXPECT_TRUE(refs_->driveCamera->activeSelf());
  EXPECT_FALSE(refs_->cutsceneCamera->activeSelf());
  EXPECT_EQ(refs_->driveCamera->GetComponent<rc::DrivingCamera>()->target.Get(), truck);
  EXPECT_EQ(truck->GetComponent<rc::VehicleController>()->direction, 1) << "watched from behind";
  EXPECT_TRUE(record_->pathCurve->activeSelf());
  EXPECT_FALSE(level_->arrow1->activeSelf());
  EXPECT_TRUE(level_->arrow2->activeSelf());
  EXPECT_LT(own->GetComponent<TrailerHitch>()->Gap(), 0.3f);
  EXPECT_FALSE(record_->objectivePopup->activeSelf());
  Run(0.5);  // the objective shows a second and a half after coupling
  EXPECT_TRUE(record_->objectivePopup->activeSelf());
}

// A player still holding the keys through the cut-scene does not move the truck off its line.
TEST_P(TrailerLevels, KeysHeldThroughTheCutSceneLeaveTheTruckInLine) {
  Press(rc::Key::S);
  ASSERT_TRUE(RunUntilEvent(kAttach, 30.0));
  Press(rc::Key::D);
  Run(1.6);
  rc::GameObject* truck = Player();
  const glm::vec3 coupled = Marker("TrailerLerpPos")->transform().Position();
  EXPECT_LT(Flat(truck->transform().Position(), coupled), 0.1f);
  const glm::vec3 ahead = truck->transform().Forward();
  EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 0.0f, 1.0f);
  Release(rc::Key::S);
  Release(rc::Key::D);
}

// Driven straight into the finish zone before coupling, the truck finds nothing there.
TEST_P(TrailerLevels, TheFinishCannotBeReachedBeforeCoupling) {
  rc::GameObject* finish = level_->missionCompleteTrigger.Get();
  rc::Rigidbody* body = PlayerBody();
  const glm::vec3 zone = finish->transform().Position();
  for (float dz : {-4.0f, 0.0f, 4.0f}) {
    body->SetPosition(zone + glm::vec3(dz, 0.6f, dz));
    body->SetVelocity(glm::vec3(0.0f));
    Run(0.5);
  }
  EXPECT_EQ(EventCount(kCompleted), 0);
  EXPECT_FALSE(finish->activeSelf());
}

TEST_P(TrailerLevels, WithoutGuideArrowsTheDrivingViewStillComesBack) {
  level_->arrow1 = nullptr;
  level_->arrow2 = nullptr;
  BackUpToTheTrailer();
  Run(3.0);
  EXPECT_TRUE(refs_->driveCamera->activeSelf());
  EXPECT_FALSE(refs_->cutsceneCamera->activeSelf());
  EXPECT_TRUE(record_->pathCurve->activeSelf());
  EXPECT_TRUE(level_->missionCompleteTrigger->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, TrailerLevels,
                         ::testing::Values(TrailerLevel{"TankerToRefinery", TrailerType::oilTanker,
                                                        "Drive towards the refinery!"},
                                           TrailerLevel{"ContainerToPort", TrailerType::container,
                                                        "Drive towards the port gate!"}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace roadcrew
