// The panels that come with the medium-rectangle ad (pause, settings, level complete, level
// failed) stay clear of it on every screen shape: beside it where there is room, shrunk to
// the room beside it where there is not, and back in the middle once it goes.

#include <gtest/gtest.h>

#include <string>

#include "core/static_variables.h"
#include "hud/clear_of_medium_rectangle.h"
#include "hud/hud_fixture.h"
#include "missions/mission_collider.h"
#include "platform/ads/ad_service.h"
#include "platform/scene/template.h"
#include "platform/ui/rect_transform.h"

namespace roadcrew {
namespace {

using rc::UiRect;

// One placement with its expected result: shift is the sideways move, positive to the right, and
// scale is 1 when the window keeps its size.
struct PlaceCase {
  const char* name;
  UiRect window;
  UiRect cover;
  float shift;
  float scale;
};

// A 1920x1080-unit screen, the ad 450 wide in its bottom-left corner, a gap of 20.
const UiRect kScreen{{0, 0}, {1920, 1080}};
const UiRect kLeftAd{{0, 0}, {450, 375}};

TEST(PlaceClearOf, MovesOrShrinksAWindowOnlyAsFarAsTheAdNeeds) {
  // Past the left ad and its gap, free space starts at 450 + 20 = 470. A window starting at 410
  // moves by 60. One 1500 wide must fit between 470 and 1900, so its scale is 1430 / 1500 = 0.9533
  // and its centre goes from 1050 to 1185, a shift of 135. The window starting at y = 420 is above
  // the ad's top plus gap, 395, and stays put.
  const PlaceCase cases[] = {
      {"above the ad: left alone", {{200, 420}, {900, 1000}}, kLeftAd, 0, 1},
      {"clear to its right: left alone", {{480, 100}, {1200, 900}}, kLeftAd, 0, 1},
      {"over its edge: moved just past the gap", {{410, 140}, {1510, 940}}, kLeftAd, 60, 1},
      {"wider than the room: shrunk into it", {{300, 140}, {1800, 940}}, kLeftAd, 135, 0.9533f},
      {"an ad on the right: moved left",
       {{410, 140}, {1510, 940}},
       {{1470, 0}, {1920, 375}},
       -60,
       1},
  };
  for (const PlaceCase& c : cases) {
    const ClearPlacement placed = PlaceClearOf(c.window, c.cover, kScreen, 20.0f);
    EXPECT_NEAR(placed.shift, c.shift, 0.5f) << c.name;
    EXPECT_NEAR(placed.scale, c.scale, 1e-3f) << c.name;
  }
}

constexpr const char* kAdUnit = "00000000000000cc";

struct ScreenShape {
  const char* name;
  glm::ivec2 size;
};

// GoogleTest finds this overload by the argument's type and prints a shape as 1280x720 instead of
// its raw bytes.
void PrintTo(const ScreenShape& s, std::ostream* os) {
  *os << s.size.x << "x" << s.size.y;
}

// Runs the real panels once for each screen shape. The tests drive to a panel, show the ad and
// compare the two rectangles as laid out on the screen.
class PanelsBesideTheAd : public test::HudTest, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The size is set before any panel is loaded, so the layout is made for this shape from the
    // start.
    ui().SetScreenSize(GetParam().size);
    rc::AdNetworkSettings settings;
    std::string error;
    ASSERT_TRUE(rc::AdNetworkSettings::Parse("init=0,load=0.5", settings, error)) << error;
    ads_->Configure("Main", settings);
  }
  rc::AdNetwork& network() { return ads_->Network("Main"); }

  // A missing object is recorded as a failure and gives an empty rectangle, so the test continues
  // without using a null pointer.
  rc::UiRect Bounds(const std::string& path) {
    rc::GameObject* go = world().Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<rc::RectTransform>()->ScreenBounds() : rc::UiRect{};
  }
  // The window at `path` is on the screen and does not touch the ad.
  void ExpectClear(const std::string& path) {
    const UiRect ad = Bounds("AdOverlay/MRec");
    const UiRect window = Bounds(path);
    const glm::vec2 screen(GetParam().size);
    // The ad sits in the left corner, so a window whose left edge is past the ad's right edge is
    // clear of it at any height. The half unit allowed below is for rounding.
    EXPECT_GE(window.min.x, ad.max.x) << path << " overlaps the ad";
    EXPECT_GE(window.min.y, -0.5f) << path;
    EXPECT_LE(window.max.x, screen.x + 0.5f) << path << " runs off the screen";
    EXPECT_LE(window.max.y, screen.y + 0.5f) << path;
  }
  // The overlay the boot scene brings, and the ad at its place in the bottom-left corner.
  void ShowTheAd() {
    // A test can show the ad more than once. The overlay and the banner are created the first
    // time, and later calls only show the banner again.
    if (!Shown("AdOverlay")) {
      ASSERT_TRUE(rc::Instantiate("ui/ads/ad_overlay"));
      network().Initialize(std::string(86, 'k'));
      Frames(1);
      network().CreateBanner(rc::AdFormat::MRec, kAdUnit, rc::BannerPosition::BottomLeft);
    }
    network().ShowBanner(kAdUnit);
    // Longer than the 0.5 load time configured in SetUp, so the ad is on the screen when the next
    // line looks for it.
    RunFor(0.6);
    ASSERT_TRUE(Shown("AdOverlay/MRec"));
  }
  void Drive() {
    using S = StaticVariables;
    // The preferences are written before the scene loads, so that it starts with them and leads to
    // the play button.
    SetPref(S::directGameplay, 1);
    SetPref(S::numOfUnlockedLevels, 1);
    SetPref(S::comingFromSpash, 1);
    SetPref(S::privacyPolicyShown, 1);
    LoadGameplay();
    RunFor(3.2);
    Click("HUD/MainMenu/PlayButton");
    RunFor(1.0);
  }
};

TEST_P(PanelsBesideTheAd, PauseSettingsAndCompleteStayClearOfIt) {
  Drive();
  // A fatal assertion in a helper ends only that helper. Without this check the test would go on
  // with no level or no ad in place.
  if (HasFatalFailure()) return;
  Click("HUD/DriveCanvas/PauseButton");
  ShowTheAd();
  if (HasFatalFailure()) return;
  ExpectClear("HUD/PauseSettingsPanel/PauseButtons");
  Click("HUD/PauseSettingsPanel/PauseButtons/SettingsButton");
  // Gives the newly opened buttons a moment to be placed, since the ad was already showing when
  // they appeared.
  RunFor(0.1);
  ExpectClear("HUD/PauseSettingsPanel/SettingsButtons");
  ExpectClear("HUD/PauseSettingsPanel/SettingsButtons/ResumeButton");

  network().HideBanner(kAdUnit);
  RunFor(0.1);
  // With the ad hidden the window has to return by itself: on a 1280 wide screen its centre is
  // expected at 640.
  const UiRect centred = Bounds("HUD/PauseSettingsPanel/SettingsButtons");
  EXPECT_NEAR(centred.Center().x, GetParam().size.x / 2.0f, 1.0f) << "back in the middle";

  Click("HUD/PauseSettingsPanel/SettingsButtons/ResumeButton");
  // Raising the event completes the level without driving it. The wait that follows covers the
  // time until the panel opens.
  MissionCollider::OnMissionCompleted.Raise();
  RunFor(6.0);
  ASSERT_TRUE(Shown("HUD/LevelCompletePanel"));
  // This time the panel is open before the ad appears again, the opposite order to the settings
  // buttons above.
  ShowTheAd();
  if (HasFatalFailure()) return;
  ExpectClear("HUD/LevelCompletePanel/Window");
}

TEST_P(PanelsBesideTheAd, TheFailedPanelStaysClearOfIt) {
  Drive();
  if (HasFatalFailure()) return;
  MissionCollider::OnMissionFailed.Raise();
  RunFor(4.0);
  ASSERT_TRUE(Shown("HUD/LevelFailedPanel"));
  ShowTheAd();
  if (HasFatalFailure()) return;
  ExpectClear("HUD/LevelFailedPanel/Window");
}

// The 4:3 shape leaves the least width beside the ad, so it is the one most likely to need
// shrinking.
const ScreenShape kShapes[] = {
    {"Wide16x9", {1280, 720}},
    {"Wide16x10", {1280, 800}},
    {"Square4x3", {1024, 768}},
};

// The shape's name becomes part of the test name, which may hold only letters, digits and
// underscores, hence 16x9 and not 16:9.
INSTANTIATE_TEST_SUITE_P(Screens, PanelsBesideTheAd, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace roadcrew
