// The forklift in a small warehouse corner: the real forklift template on flat ground, the real
// box on its pallet, and the mast's own controls (its UI template) on the tool canvas, worked by
// the keys a player holds and by fingers on the lift buttons. The carriage moves only while a
// button is held and only between its limits; the forks take the box when they reach its pick
// volume, once; the first move reports the pick and, once the level says the box is over its
// drop place, the move that ends at the bottom reports the drop, once.

#include <gtest/gtest.h>

#include "core/mission_context.h"
#include "core/static_variables.h"
#include "levels/forklifter_level.h"
#include "levels/world_fixture.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/scene/template.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/forklifter_buttons.h"
#include "vehicles/forklifter_controller.h"
#include "vehicles/lifter_arm.h"

namespace roadcrew {
namespace {

using rc::Key;

constexpr const char* kGroup = "ForklifterControls/LiftButtons";

class Forklift : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenFlatGround("Warehouse corner", 200.0f));
    canvas_ = rc::Instantiate("ui/hud/ToolCanvas");
    ASSERT_NE(canvas_, nullptr);
    yard_ = world().CreateGameObject("Yard");
    context_ = yard_->AddComponent<MissionContext>();
    context_->toolLayer = canvas_;
    ForklifterLevel::boxDrop = false;
    picked_ = dropped_ = 0;
    ForklifterController::onPropPicked.Add(this, [this] { ++picked_; });
    ForklifterController::onPropDropped.Add(this, [this] { ++dropped_; });
  }
  void TearDown() override {
    ForklifterController::onPropPicked.RemoveAll(this);
    ForklifterController::onPropDropped.RemoveAll(this);
    ForklifterLevel::boxDrop = false;
    WorldTest::TearDown();
  }

  /// A forklift at the origin facing +z, the player's, settled on its wheels.
  void SpawnForklift() {
    forklift_ = rc::Instantiate("vehicles/ForkLifter");
    ASSERT_NE(forklift_, nullptr);
    forklift_->transform().SetPosition({0.0f, 0.6f, 0.0f});
    mast_ = forklift_->GetComponentInChildren<ForklifterController>(true);
    ASSERT_NE(mast_, nullptr);
    context_->SetPlayer(*forklift_);
    rc::VehicleController::SetActivePlayerVehicle(forklift_->GetComponent<rc::VehicleController>());
    Run(1.0);
  }

  /// A box on its pallet whose pick volume is `reach` metres short of the fork tips (negative:
  /// the tips are already in it).
  rc::GameObject* PlaceBox(float reach, float sideways = 0.0f) {
    rc::GameObject* box = rc::Instantiate("props/PalletBox");
    const rc::Transform& arm =
        forklift_->transform().Find("ForkMast/Carriage/Arm")->gameObject().transform();
    const glm::vec3 tips = arm.Position();
    box->transform().SetPosition({tips.x + sideways, 0.0f, tips.z + reach - 0.2f});
    return box;
  }

  /// The forks under a box: the pick done and the forklift held.
  void PickABox() {
    box_ = PlaceBox(-0.1f);
    Run(0.5);
    ASSERT_TRUE(ArmOf().isOnce);
  }

  LifterArm& ArmOf() const { return *forklift_->GetComponentInChildren<LifterArm>(true); }
  /// Held still: the body kinematic under a controller that stays on, and W held for half a
  /// second moves it nowhere.
  void ExpectHeldStill() {
    EXPECT_TRUE(forklift_->GetComponent<rc::Rigidbody>()->isKinematic);
    EXPECT_TRUE(forklift_->GetComponent<rc::VehicleController>()->enabled()) << "wheels kept";
    const glm::vec3 before = forklift_->transform().Position();
    HoldFor(Key::W, 0.5);
    EXPECT_LT(glm::distance(forklift_->transform().Position(), before), 0.01f) << "W held";
  }
  float Height() const { return mast_->CarriageHeight(); }
  bool Shown(const std::string& path) const {
    rc::Transform* found = canvas_->transform().Find(path);
    return found && found->gameObject().activeInHierarchy();
  }
  void HoldFor(Key key, double seconds) {
    Press(key);
    Run(seconds);
    Release(key);
    Step();
  }

  rc::GameObject* canvas_ = nullptr;
  rc::GameObject* yard_ = nullptr;
  MissionContext* context_ = nullptr;
  rc::GameObject* forklift_ = nullptr;
  rc::GameObject* box_ = nullptr;
  ForklifterController* mast_ = nullptr;
  int picked_ = 0;
  int dropped_ = 0;
};

TEST_F(Forklift, TheForksTakeTheBoxOnceHoldTheForkliftAndBringUpTheLiftButtons) {
  SpawnForklift();
  EXPECT_FALSE(Shown(kGroup)) << "no lift buttons before a load";
  PickABox();
  EXPECT_EQ(ArmOf().Load(), box_);
  EXPECT_EQ(box_->transform().Parent(), &ArmOf().transform()) << "the box rides on the forks";
  EXPECT_TRUE(Shown(kGroup));
  EXPECT_TRUE(Shown(std::string(kGroup) + "/Up/Hand")) << "the first pick of the install";
  EXPECT_EQ(store().GetInt(StaticVariables::lifterUpHandShown), 1);
  EXPECT_TRUE(LifterArm::boxpick);
  ExpectHeldStill();
  EXPECT_EQ(picked_, 0) << "the pick is reported by the first move";

  // A second load reached by the same forks stays where it is.
  rc::GameObject* second = PlaceBox(-0.1f, 0.3f);
  Run(0.5);
  EXPECT_EQ(ArmOf().Load(), box_);
  EXPECT_EQ(second->transform().Parent(), nullptr);

  HoldFor(Key::T, 0.5);
  EXPECT_EQ(picked_, 1);
  EXPECT_FALSE(Shown(std::string(kGroup) + "/Up/Hand")) << "the hint goes with the first move";
  EXPECT_TRUE(mast_->sprite->activeSelf()) << "the drop marker shows under the forks";
  HoldFor(Key::T, 0.5);
  EXPECT_EQ(picked_, 1) << "reported once";
}

// The level lets the forklift drive on when the pick is reported; a hold that came after
// that would keep it still for good.
TEST_F(Forklift, ALiftStartedBeforeTheForkliftIsHeldLeavesItFreeToDrive) {
  SpawnForklift();
  box_ = PlaceBox(-0.1f);
  Step(2);
  ASSERT_TRUE(ArmOf().isOnce);
  HoldFor(Key::T, 0.05);
  ASSERT_EQ(picked_, 1);
  Run(0.5);
  EXPECT_TRUE(forklift_->GetComponent<rc::VehicleController>()->enabled());
  EXPECT_FALSE(forklift_->GetComponent<rc::Rigidbody>()->isKinematic);
}

TEST_F(Forklift, TheUpHintShowsOnlyOnTheFirstPickOfTheInstall) {
  store().SetInt(StaticVariables::lifterUpHandShown, 1);
  SpawnForklift();
  PickABox();
  EXPECT_TRUE(Shown(kGroup));
  EXPECT_FALSE(Shown(std::string(kGroup) + "/Up/Hand"));
}

TEST_F(Forklift, TheCarriageMovesOnlyWhileHeldAndOnlyBetweenItsLimits) {
  SpawnForklift();
  PickABox();
  const float start = Height();

  HoldFor(Key::T, 0.5);
  const float halfway = Height();
  EXPECT_NEAR(halfway - start, mast_->speed * 0.5f, 0.05f) << "speed per second while held";
  Run(1.0);
  EXPECT_FLOAT_EQ(Height(), halfway) << "a release leaves it where it is";

  HoldFor(Key::T, 10.0);
  EXPECT_FLOAT_EQ(Height(), mast_->maxYLim) << "it stops at the top";
  const std::string upLook = std::string(kGroup) + "/Up/Unpressed";
  Press(Key::T);
  Run(0.3);
  EXPECT_TRUE(Shown(upLook)) << "up at the top does nothing: the button keeps its look";
  EXPECT_FALSE(mast_->isMoving);
  Release(Key::T);
  Step();

  // Down is held; up pressed while the carriage moves does nothing.
  Press(Key::G);
  Run(0.3);
  const float going = Height();
  Press(Key::T);
  Run(0.3);
  EXPECT_LT(Height(), going) << "still going down";
  Release(Key::T);
  Step();
  EXPECT_FALSE(mast_->isMoving) << "the buttons share one release";
  Release(Key::G);
  Step();

  HoldFor(Key::G, 10.0);
  EXPECT_FLOAT_EQ(Height(), mast_->minYLim) << "it stops at the bottom";
}

TEST_F(Forklift, TheFingersOnTheLiftButtonsMoveTheCarriageAsTheKeysDo) {
  SpawnForklift();
  PickABox();
  rc::UiService& ui = *rc::UiService::Current();
  const float start = Height();
  const std::string up = std::string("ToolCanvas/") + kGroup + "/Up";
  const rc::UiResult down = ui.PointerDown(up, {0.0f, 0.0f});
  ASSERT_TRUE(down) << down.message;
  Run(0.5);
  EXPECT_FALSE(Shown(std::string(kGroup) + "/Up/Unpressed")) << "the pressed look";
  ui.PointerUp(up);
  Step();
  EXPECT_GT(Height(), start + 0.2f);
  EXPECT_TRUE(Shown(std::string(kGroup) + "/Up/Unpressed"));
  EXPECT_EQ(picked_, 1);
}

TEST_F(Forklift, TheDropIsReportedOnceByAMoveThatEndsAtTheBottomWithTheButtonHeld) {
  SpawnForklift();
  PickABox();
  HoldFor(Key::T, 1.5);
  ASSERT_EQ(picked_, 1);

  // Down to the bottom before the level arms the drop: nothing.
  HoldFor(Key::G, 10.0);
  EXPECT_EQ(dropped_, 0);
  HoldFor(Key::T, 1.5);

  ForklifterLevel::boxDrop = true;
  HoldFor(Key::G, 0.5);
  EXPECT_FALSE(ForklifterLevel::boxDrop) << "the move took the signal";
  EXPECT_EQ(dropped_, 0) << "released halfway: not yet";
  HoldFor(Key::G, 10.0);
  EXPECT_EQ(dropped_, 1);

  // Down again at the bottom, and another full cycle: never a second drop.
  HoldFor(Key::G, 1.0);
  HoldFor(Key::T, 1.0);
  HoldFor(Key::G, 10.0);
  EXPECT_EQ(dropped_, 1);
}

TEST_F(Forklift, DownAtTheBottomNeverDropsEvenWithTheDropArmed) {
  SpawnForklift();
  PickABox();
  HoldFor(Key::T, 0.3);
  HoldFor(Key::G, 10.0);
  ASSERT_FLOAT_EQ(Height(), mast_->minYLim);
  ForklifterLevel::boxDrop = true;
  HoldFor(Key::G, 1.0);
  EXPECT_EQ(dropped_, 0);
  EXPECT_TRUE(ForklifterLevel::boxDrop) << "no move started, so the signal waits";
}

// The level's part: the drop area holds the forklift, shows the down hint on the first drop of
// the install and arms the drop; lowering the forks then sets the box down where it is.
class ForkliftLevel : public Forklift {
 protected:
  void OpenLevel() {
    SpawnForklift();
    level_ = yard_->AddComponent<ForklifterLevel>();
    level_->OnMissionContext(*context_);
    Run(3.1);  // the level's start: until then it keeps clearing the drop signal
    PickABox();
    HoldFor(Key::T, 1.0);
    ASSERT_EQ(picked_, 1);
    EXPECT_FALSE(forklift_->GetComponent<rc::Rigidbody>()->isKinematic)
        << "the level lets the forklift drive on with the box";
    MissionCollider::OnEnteredFirstCheckpoint.Raise();
    Run(1.0);
  }
  bool DownHintShown() const { return Shown(std::string(kGroup) + "/Down/Hand"); }

  ForklifterLevel* level_ = nullptr;
};

TEST_F(ForkliftLevel, TheDropAreaHoldsTheForkliftArmsTheDropAndTheBoxStaysWhereItIsSetDown) {
  OpenLevel();
  EXPECT_TRUE(ForklifterLevel::boxDrop);
  ExpectHeldStill();
  EXPECT_TRUE(DownHintShown());
  EXPECT_EQ(store().GetInt(StaticVariables::lifterDownHandShown), 1);

  HoldFor(Key::G, 10.0);
  EXPECT_EQ(dropped_, 1);
  EXPECT_FALSE(DownHintShown()) << "the hint goes with the move";
  EXPECT_EQ(box_->transform().Parent(), nullptr) << "set down, off the forks";
}

TEST_F(ForkliftLevel, TheDownHintShowsOnlyOnTheFirstDropOfTheInstall) {
  store().SetInt(StaticVariables::lifterDownHandShown, 1);
  OpenLevel();
  EXPECT_TRUE(ForklifterLevel::boxDrop);
  EXPECT_FALSE(DownHintShown());
}

}  // namespace
}  // namespace roadcrew
