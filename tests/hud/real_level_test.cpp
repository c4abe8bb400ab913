// A mission of the real level content played to its end by the level's own
// autopilot route (the inputs a player has: keys, clicks on this interface),
// and what the interface then shows and stores.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/static_variables.h"
#include "hud/hud_fixture.h"
#include "levels/autopilot_route.h"
#include "levels/level_number.h"
#include "missions/mission_collider.h"
#include "platform/scenario/service.h"

namespace roadcrew {
namespace {

using S = StaticVariables;
using ::testing::Contains;

// Swaps the game the base fixture starts for one on the real scene file, then lets a scenario
// registered as an engine service play while the test body only steps frames and watches. The
// completion event stamps one time and the frame loop another, both on the unscaled clock, so they
// can be subtracted. Level keys, service and listener are all in place before the scene loads.
class HudRealLevel : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    StopGame();
    StartGame(SceneFile::Real);
  }
  void TearDown() override {
    // The engine was given a raw pointer, so the service is taken out before its owner is reset;
    // it is null if the test stopped before creating it.
    if (scenario_) engine().RemoveService(scenario_.get());
    MissionCollider::OnMissionCompleted.RemoveAll(this);
    StopGame();
    scenario_.reset();
  }

  std::unique_ptr<rc::ScenarioService> scenario_;
};

TEST_F(HudRealLevel,
       TheParkingLotDrivenToItsEndOpensTheLevelCompletePanelThreeAndAHalfSecondsLater) {
  const int kParkingLot = test::LevelNumber("levels/ParkingLot");
  ASSERT_GT(kParkingLot, 0);
  SetPref(S::directGameplay, 1);
  SetPref(S::numOfUnlockedLevels, kParkingLot);
  SetPref(S::currentLevelPrefs, kParkingLot);
  SetPref(S::comingFromSpash, 1);
  // With 0 stored the modal privacy notice opens over the menu, so the run starts behind it, as on
  // a first entry.
  SetPref(S::privacyPolicyShown, 0);
  std::string error;
  scenario_ = MakePlaythrough(
      true, std::nullopt, [] { return 0; }, error);
  ASSERT_TRUE(scenario_) << error;
  engine().AddService(scenario_.get());
  double completedAt = -1.0, panelAt = -1.0;
  MissionCollider::OnMissionCompleted.Add(this,
                                          [&] { completedAt = engine().Clock().UnscaledTime(); });

  LoadGameplay();
  for (double t = 0.0; t < 300.0 && !scenario_->Result().finished; t += kFrame) {
    Frames(1);
    // The negative start value keeps only the first frame that shows the panel.
    if (panelAt < 0.0 && Shown("HUD/LevelCompletePanel")) {
      panelAt = engine().Clock().UnscaledTime();
    }
  }
  ASSERT_TRUE(scenario_->Result().finished) << "the autopilot did not finish in time";
  EXPECT_TRUE(scenario_->Result().passed) << scenario_->Result().message;
  ASSERT_GT(completedAt, 0.0) << "the level's own volume completes it";
  // The panel is sampled once a frame, hence the slack of two frames.
  EXPECT_NEAR(panelAt - completedAt, 3.5, 2 * kFrame);
  // Plus one holds only while this is not the last level, where both keys wrap to 1.
  EXPECT_EQ(Pref(S::numOfUnlockedLevels), kParkingLot + 1);
  EXPECT_EQ(Pref(S::currentLevelPrefs), kParkingLot + 1);
  const std::string level = "Level" + std::to_string(kParkingLot);
  EXPECT_THAT(AnalyticsEvents(),
              Contains("gameanalytics progression status=Start progression01=" + level));
  EXPECT_THAT(AnalyticsEvents(),
              Contains("gameanalytics progression status=Complete progression01=" + level));
  EXPECT_FALSE(Shown("HUD/DriveCanvas"));
}

}  // namespace
}  // namespace roadcrew
