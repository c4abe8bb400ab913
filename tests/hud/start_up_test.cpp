// The start-up timeline of the gameplay scene as the player sees it, in both
// cases of the direct flow: opening on the in-game main menu (after launch or
// Home) and opening straight into driving (after Next or Replay).

#include <gtest/gtest.h>

#include "core/static_variables.h"
#include "hud/hud_fixture.h"

namespace roadcrew {
namespace {

using S = StaticVariables;

constexpr const char* kOverlay = "HUD/InitLoading";
constexpr const char* kSecondOverlay = "HUD/InitLoadingSecond";
constexpr const char* kMenu = "HUD/MainMenu";
constexpr const char* kDrive = "HUD/DriveCanvas";
constexpr const char* kBanner = "TestCar/Banner";

/// What is on screen at a moment after the scene opened (seconds).
struct Moment {
  double at;
  bool overlay, secondOverlay, menu, drive, banner;
};

class HudStartUp : public test::HudTest {
 protected:
  void Open(int comingFromSpash) {
    SetPref(S::directGameplay, 1);
    SetPref(S::numOfUnlockedLevels, 2);
    SetPref(S::comingFromSpash, comingFromSpash);
    SetPref(S::privacyPolicyShown, 1);
    LoadGameplay();
  }
  void Walk(std::initializer_list<Moment> timeline) {
    double now = 0.0;
    for (const Moment& m : timeline) {
      RunFor(m.at - now);
      now = m.at;
      SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
      EXPECT_EQ(Shown(kOverlay), m.overlay);
      EXPECT_EQ(Shown(kSecondOverlay), m.secondOverlay);
      EXPECT_EQ(Shown(kMenu), m.menu);
      EXPECT_EQ(Shown(kDrive), m.drive);
      EXPECT_EQ(Shown(kBanner), m.banner);
    }
  }
};

TEST_F(HudStartUp, AfterLaunchTheOverlayCoversThreeSecondsThenTheMenuReplacesTheDrivingControls) {
  Open(1);
  //    at    overlay second menu   drive  banner
  Walk({{0.05, true, false, false, true, false},
        {2.9, true, false, false, true, false},
        {3.1, false, false, true, false, false},
        {6.0, false, false, true, false, false}});
  EXPECT_EQ(Pref(S::comingFromSpash), 0) << "the menu camera took over at 2.5 s";
}

TEST_F(HudStartUp, AfterNextTheSecondOverlayCoversFourSecondsAndTheObjectiveShowsAtThreeAndAHalf) {
  Open(0);
  //    at    overlay second menu   drive  banner
  Walk({{0.05, false, true, false, true, false},
        {3.4, false, true, false, true, false},
        {3.6, false, true, false, true, true},
        {3.9, false, true, false, true, true},
        {4.1, false, false, false, true, true}});
  EXPECT_EQ(TextOf("TestCar/Banner/Text"), "Drive to the garage!");
}

TEST_F(HudStartUp, ShowsTheCoinBalanceAtOnce) {
  SetPref(S::numOfCoins, 4250);
  Open(1);
  Frames(1);
  EXPECT_EQ(TextOf("HUD/TopBar/Coins/Amount"), "4250");
}

TEST_F(HudStartUp, ThePrivacyNoticeOpensOnTheFirstEntryOnlyAndItsButtonsWork) {
  SetPref(S::directGameplay, 1);
  SetPref(S::comingFromSpash, 1);
  SetPref(S::numOfUnlockedLevels, 1);
  SetPref(S::privacyPolicyShown, 0);
  LoadGameplay();
  Frames(1);
  EXPECT_TRUE(Shown("HUD/PrivacyPolicyPanel"));
  EXPECT_EQ(Pref(S::privacyPolicyShown), 1);
  RunFor(3.1);  // the loading overlay is gone; the notice stays over the menu
  ASSERT_TRUE(Shown("HUD/PrivacyPolicyPanel"));
  EXPECT_FALSE(ui().Click("HUD/MainMenu/PlayButton")) << "the notice is modal";

  Click("HUD/PrivacyPolicyPanel/Window/PolicyButton");
  const std::vector<std::string> opened = OpenedUrls(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
  Click("HUD/PrivacyPolicyPanel/Window/OkButton");
  EXPECT_FALSE(Shown("HUD/PrivacyPolicyPanel"));

  LoadGameplay();
  Frames(1);
  EXPECT_FALSE(Shown("HUD/PrivacyPolicyPanel")) << "never again";
}

}  // namespace
}  // namespace roadcrew
