// The next goal on the first level, read from its own volumes as the player drives: the
// nearest gate not yet driven through, then the next, and the garage once every gate is
// passed; a volume switched off is never pointed at.

#include <gtest/gtest.h>

#include "levels/world_fixture.h"
#include "missions/mission_collider.h"
#include "missions/mission_goals.h"
#include "platform/physics/components.h"

namespace roadcrew {
namespace {

class MissionGoalsOnTheFirstLevel : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    OpenLevel("levels/TownStreets", /*fromSplash=*/false);
    Run(1.5);
    ASSERT_NE(Player(), nullptr);
    mission_ = Player()->GetComponent<MissionCollider>();
    ASSERT_NE(mission_, nullptr);
  }

  std::string NextGoal() const {
    const rc::GameObject* next =
        MissionGoals::Next(Player()->world(), Player()->transform().Position());
    return next ? next->name() : "none";
  }

  void DriveInto(const std::string& path) {
    rc::GameObject* volume = InLevel(path);
    ASSERT_NE(volume, nullptr) << path;
    mission_->OnTriggerEnter(*volume->GetComponent<rc::Collider>());
    Step();
  }

  MissionCollider* mission_ = nullptr;
};

TEST_F(MissionGoalsOnTheFirstLevel, PointsAtEachGateInTurnAndThenTheGarage) {
  EXPECT_EQ(NextGoal(), "Checkpoint1");
  DriveInto("Mission/Coin");
  EXPECT_EQ(NextGoal(), "Checkpoint1") << "a coin is no goal";
  DriveInto("Mission/Checkpoint1");
  EXPECT_EQ(NextGoal(), "Checkpoint2") << "the gate stays armed but is passed";
  DriveInto("Mission/Checkpoint2");
  EXPECT_EQ(NextGoal(), "Checkpoint3");
  DriveInto("Mission/Checkpoint3");
  EXPECT_EQ(NextGoal(), "GarageParking") << "the finish once the way is done";
}

TEST_F(MissionGoalsOnTheFirstLevel, AVolumeSwitchedOffIsNoGoal) {
  InLevel("Mission/Checkpoint1")->GetComponent<rc::Collider>()->SetEnabled(false);
  EXPECT_EQ(NextGoal(), "Checkpoint2");
  InLevel("Mission/Checkpoint2")->SetActive(false);
  EXPECT_EQ(NextGoal(), "Checkpoint3");
}

}  // namespace
}  // namespace roadcrew
