// The game's own creatives in the ad overlay: which level they invite to, what each format
// draws (picture, kind, title, the video's sweep, countdown and skip), where PLAY leads, and
// the catalogue they are read from.

#include "ads/house/house_ads.h"

#include <gtest/gtest.h>

#include <set>
#include <span>

#include "ads/house/house_ad_catalogue.h"
#include "core/level_list.h"
#include "core/level_progress.h"
#include "core/static_variables.h"
#include "platform/ads/ad_service.h"
#include "platform/net/image_decode.h"
#include "platform/scene/content_library.h"
#include "platform/scene/template.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace roadcrew::test {
namespace {

using S = StaticVariables;

const std::string kKey(86, 'k');
const std::string kBanner = "00000000000000bb";
const std::string kMRec = "00000000000000cc";
const std::string kInter = "0123456789abcdef";
const std::string kRewarded = "0123456789abcde0";

// One row of the table. The length of byTurn sets how many turns are asked for, so a row with more
// turns than candidates also shows the choice wrapping round: with B and C to choose from, turn 2
// comes back to B.
struct ChooseCase {
  const char* name;
  std::vector<HouseAdChoice> levels;
  std::string playing;
  std::vector<std::string> byTurn;  // the level chosen on turns 0, 1, ...; "" for none
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure; without it the
// struct would be printed as raw bytes.
void PrintTo(const ChooseCase& c, std::ostream* os) {
  *os << c.name;
}

class ChooseHouseAdTurns : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseHouseAdTurns, InviteToTheBestOpenLevelInTurn) {
  const ChooseCase& c = GetParam();
  for (size_t turn = 0; turn < c.byTurn.size(); ++turn) {
    const int index = ChooseHouseAd(c.levels, c.playing, static_cast<int>(turn));
    // A negative index means that no level can be invited to, which the table writes as an empty
    // name. It is tested before levels is indexed, as the last two rows have no level to give.
    EXPECT_EQ(index < 0 ? "" : c.levels[index].name, c.byTurn[turn]) << "turn " << turn;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ChooseHouseAdTurns, ::testing::Values(
    ChooseCase{"UnplayedOpenLevelsFirstInTurn",
               {{"A", 1, 3, true}, {"B", 2, 0, true}, {"C", 3, 0, true}, {"D", 4, 0, false}}, "",
               {"B", "C", "B"}},
    ChooseCase{"NeverTheLevelOnScreen",
               {{"A", 1, 2, true}, {"B", 2, 0, true}, {"C", 3, 0, true}}, "B", {"C", "C"}},
    ChooseCase{"AllPlayedThenThoseShortOfThreeStars",
               {{"A", 1, 3, true}, {"B", 2, 1, true}, {"C", 3, 2, true}}, "", {"B", "C", "B"}},
    ChooseCase{"AllThreeStarsThenAnyOpen",
               {{"A", 1, 3, true}, {"B", 2, 3, true}, {"C", 3, 0, false}}, "A", {"B", "B"}},
    ChooseCase{"OnlyTheLevelOnScreenIsOpen",
               {{"A", 1, 0, true}, {"B", 2, 0, false}}, "A", {""}},
    ChooseCase{"NoLevels", {}, "", {""}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The overlay of the boot scene over the real game and content, with one network the test
// drives itself.
class HouseAdsTest : public GameTest {
 protected:
  // Settings go in before the network is initialized, and the overlay exists before any ad is
  // loaded. With init=0 a single frame is run for the start-up. The other values set the timing of
  // the tests: a load takes 0.5 s, a video lasts 8 s, and close=manual leaves an ad up until
  // something closes it.
  void SetUp() override {
    GameTest::SetUp();
    rc::AdNetworkSettings settings;
    std::string error;
    ASSERT_TRUE(
        rc::AdNetworkSettings::Parse("init=0,load=0.5,display=8,close=manual", settings, error));
    ads_->Configure("HouseTest", settings);
    ASSERT_TRUE(rc::Instantiate("ui/ads/house_ad_overlay"));
    house_ = world().Find("AdOverlay")->GetComponent<HouseAds>();
    ASSERT_TRUE(house_);
    network().Initialize(kKey);
    Frames(1);
  }

  rc::AdNetwork& network() { return ads_->Network("HouseTest"); }
  // Paths are relative to the overlay's root. The tests read a null result as "not on screen".
  rc::GameObject* Find(const std::string& path) { return world().Find("AdOverlay/" + path); }
  // A missing object gives a marker instead of a null dereference, so a comparison with the
  // expected text fails with a readable message.
  std::string TextAt(const std::string& path) {
    rc::GameObject* go = Find(path);
    return go ? go->GetComponent<rc::Text>()->text : "<hidden>";
  }
  // The object must be on screen with a UiImage on it: unlike TextAt, this does not check for
  // null.
  const rc::Sprite* PictureAt(const std::string& path) {
    return Find(path)->GetComponent<rc::UiImage>()->ActiveSprite();
  }
  // Loads a unit and puts it on screen, with 0.1 s to spare over the 0.5 s load, and one frame for
  // the overlay to build its view. A failed ASSERT here returns from this helper but not from the
  // test that called it.
  void ShowFullScreen(rc::AdFormat format, const std::string& unit) {
    network().Load(format, unit);
    RunFor(0.6);
    ASSERT_TRUE(network().IsReady(unit));
    network().Show(unit);
    Frames(1);
    ASSERT_TRUE(Find("FullScreenAd"));
  }

  // Belongs to the overlay object in the world; the fixture does not delete it.
  HouseAds* house_ = nullptr;
};

TEST_F(HouseAdsTest, BannerAndMediumRectangleInviteToDifferentOpenLevelsNotYetPlayed) {
  // Three levels are open and SuburbLoop has stars, which leaves ParkingLot and TownStreets: just
  // enough for the two formats to differ.
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 3);
  rc::Prefs::SetInt(LevelProgress::StarsKey("SuburbLoop"), 2);
  network().CreateBanner(rc::AdFormat::Banner, kBanner, rc::BannerPosition::TopCenter);
  network().CreateBanner(rc::AdFormat::MRec, kMRec, rc::BannerPosition::BottomLeft);
  network().ShowBanner(kBanner);
  network().ShowBanner(kMRec);
  RunFor(0.6);
  ASSERT_TRUE(Find("Banner") && Find("MRec"));
  // Compared as a set because which format gets which level is not fixed. If both showed the same
  // level the set would hold one name and the comparison would fail.
  const std::set<std::string> shown = {house_->BannerLevel(), house_->MRecLevel()};
  EXPECT_EQ(shown, (std::set<std::string>{"ParkingLot", "TownStreets"}))
      << "the played level and the locked ones are not invited to";
  const std::string bannerTitle = TextAt("Banner/Creative/Title");
  EXPECT_TRUE(bannerTitle == "Parking Lot" || bannerTitle == "Town Streets") << bannerTitle;
  EXPECT_NE(bannerTitle, TextAt("MRec/Creative/Title"));
  EXPECT_FALSE(TextAt("MRec/Creative/Kind").empty());
  const rc::Sprite* picture = PictureAt("Banner/Creative/Picture");
  ASSERT_TRUE(picture) << "the level's picture";
  EXPECT_EQ(picture->Size(), glm::vec2(800, 450));

  // Remembered before the banner goes, to show that hiding one format does not make the other
  // choose again.
  const std::string mrecLevel = house_->MRecLevel();
  network().HideBanner(kBanner);
  RunFor(0.1);
  EXPECT_EQ(house_->BannerLevel(), "");
  EXPECT_EQ(house_->MRecLevel(), mrecLevel) << "a creative on screen keeps its level";
}

TEST_F(HouseAdsTest, PlayTakesThePlayerToTheLevelThroughItsMenuKeepingTheFurthestReached) {
  // Five levels are open and the four named below have stars, so ForestTrail, the fifth, is the
  // single candidate and the banner's choice is certain.
  rc::Prefs::SetInt(S::numOfUnlockedLevels, 5);
  rc::Prefs::SetInt(S::directGameplay, 1);
  for (const char* played : {"SuburbLoop", "ParkingLot", "TownStreets", "TownDelivery"}) {
    rc::Prefs::SetInt(LevelProgress::StarsKey(played), 1);
  }
  network().CreateBanner(rc::AdFormat::Banner, kBanner, rc::BannerPosition::TopCenter);
  network().ShowBanner(kBanner);
  RunFor(0.6);
  ASSERT_EQ(house_->BannerLevel(), "ForestTrail") << "the one open level not yet played";
  ASSERT_TRUE(Find("Banner/Creative/PlayButton")->GetComponent<rc::Button>()->Press());
  // PLAY writes 4, the fifth level's place counted from 0, over the 5 stored above. The player's
  // real progress would be lost by that, so 5 has to turn up in highestLevelReached.
  EXPECT_EQ(rc::Prefs::GetInt(S::numOfUnlockedLevels), 4);
  EXPECT_EQ(rc::Prefs::GetInt(S::currentLevelPrefs), 4);
  EXPECT_EQ(rc::Prefs::GetInt(LevelProgress::highestLevelReached), 5);
  EXPECT_EQ(rc::Prefs::GetInt(S::comingFromSpash), 1) << "the level's own menu comes first";
  // There may be no active scene while one is being changed for another; an empty name then keeps
  // the loop below waiting.
  const auto scene = [this] {
    const rc::Scene* active = world().ActiveScene();
    return active ? active->name() : std::string();
  };
  // Bounded at 600 frames, so a level that never loads fails the check below instead of hanging
  // the run.
  for (int i = 0; i < 600 && scene() != "Gameplay"; ++i) Frames(1);
  EXPECT_EQ(scene(), "Gameplay");
}

TEST_F(HouseAdsTest, ARewardedVideoSweepsOverALevelAndCountsDownToItsReward) {
  ShowFullScreen(rc::AdFormat::Rewarded, kRewarded);
  EXPECT_EQ(TextAt("FullScreenAd/Card/Format"), "Rewarded video");
  EXPECT_EQ(TextAt("FullScreenAd/Timer/Text"), "Reward in 8");
  EXPECT_FALSE(house_->VideoLevel().empty());
  EXPECT_FALSE(TextAt("FullScreenAd/Caption/Title").empty());
  EXPECT_FALSE(TextAt("FullScreenAd/Caption/Headline").empty());
  EXPECT_TRUE(PictureAt("FullScreenAd/Picture"));
  // The rewarded video has its close button from the start and no skip button, the reverse of what
  // an interstitial ends up with.
  EXPECT_TRUE(Find("FullScreenAd/CloseButton"));
  EXPECT_FALSE(Find("FullScreenAd/SkipButton"));
  auto* picture = Find("FullScreenAd/Picture")->GetComponent<rc::RectTransform>();
  // Read before time runs on, since the sweep changes this same field; it is checked further down
  // against the positions at half time and at the end.
  const float startX = picture->anchoredPosition.x;

  RunFor(4.0);
  EXPECT_EQ(TextAt("FullScreenAd/Timer/Text"), "Reward in 4");
  const auto* fill = Find("FullScreenAd/Caption/Progress/Fill")->GetComponent<rc::RectTransform>();
  // 4 s of 8 s is 0.5 of the bar. The tolerance of 0.02 is 0.16 s of video, which leaves room for
  // the frame already run when the ad was shown.
  EXPECT_NEAR(fill->anchorMax.x, 0.5f, 0.02f);
  EXPECT_NEAR(picture->anchoredPosition.x, 0.0f, 3.0f) << "half way across";
  EXPECT_GT(startX, 80.0f);

  // 4.0 + 4.1 s passes the 8 s length. The ad stays up because it closes by hand, so its text and
  // the picture's final position can still be read.
  RunFor(4.1);
  EXPECT_EQ(TextAt("FullScreenAd/Timer/Text"), "Reward earned");
  EXPECT_LT(picture->anchoredPosition.x, -80.0f);
}

TEST_F(HouseAdsTest, AnInterstitialOffersSkipAfterFiveSeconds) {
  ShowFullScreen(rc::AdFormat::Interstitial, kInter);
  EXPECT_EQ(TextAt("FullScreenAd/Timer/Text"), "Skip in 5");
  EXPECT_FALSE(Find("FullScreenAd/SkipButton"));
  EXPECT_FALSE(Find("FullScreenAd/CloseButton")) << "no way out before the five seconds";
  RunFor(4.0);
  EXPECT_EQ(TextAt("FullScreenAd/Timer/Text"), "Skip in 1");
  EXPECT_FALSE(Find("FullScreenAd/SkipButton"));
  // Brings the total to 5.05 s, just past the five seconds, when the skip button takes the timer's
  // place.
  RunFor(1.05);
  ASSERT_TRUE(Find("FullScreenAd/SkipButton"));
  EXPECT_FALSE(Find("FullScreenAd/Timer"));
  bool hidden = false;
  // Listens to the network itself, so the test sees that the skip button ended the ad there and
  // did not merely hide the overlay's view.
  network().onHidden.Add([&](const std::string&, const rc::AdInfo&) { hidden = true; });
  ASSERT_TRUE(Find("FullScreenAd/SkipButton")->GetComponent<rc::Button>()->Press());
  Frames(1);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(Find("FullScreenAd"));
}

TEST(HouseAdCatalogueContent, EveryEntryIsACampaignLevelWithAPictureThatDecodes) {
  rc::ContentLibrary library(std::filesystem::path(RC_SOURCE_DIR) / "content");
  rc::ContentLibrary* before = rc::ContentLibrary::Current();
  // The current library is global, and this one is a local of the test. The earlier binding is put
  // back before any ASSERT can return, or later tests would be left with a pointer to a destroyed
  // library.
  rc::ContentLibrary::Bind(&library);
  std::string error;
  const auto catalogue = HouseAdCatalogue::Load(error);
  const LevelCount campaign = CountPlayableLevels(library);
  rc::ContentLibrary::Bind(before);
  ASSERT_TRUE(catalogue) << error;
  ASSERT_FALSE(catalogue->levels.empty());
  for (const HouseAdLevel& level : catalogue->levels) {
    EXPECT_TRUE(FindLevelByName(campaign, level.name)) << level.name << " is not in the campaign";
    std::string bytes;
    // Bound again just for the read and released before its result is asserted, for the same
    // reason as above.
    rc::ContentLibrary::Bind(&library);
    const bool read = rc::ReadContentFile("picture", level.picture, 1 << 20, bytes, error);
    rc::ContentLibrary::Bind(before);
    ASSERT_TRUE(read) << error;
    // The span is a view of bytes, which must stay alive and unchanged while the image is decoded.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const rc::DecodedImage image = rc::DecodeImage(std::span(data, bytes.size()));
    EXPECT_TRUE(image.ok()) << level.picture << ": " << image.error;
    // Asks for a landscape picture, and also fails on an image of no size, since 0 is not greater
    // than 0.
    EXPECT_GT(image.width, image.height) << level.picture;
  }
}

class HouseAdCatalogueFile : public rc::test::EngineTest {};

TEST_F(HouseAdCatalogueFile, AMalformedCatalogueIsRefusedNamingTheFileAndTheEntry) {
  // The rows get further through the catalogue one by one: no kinds, a kind without its headline,
  // levels that are an object instead of a list, and a level of kind "fire" where "tow" is the one
  // kind defined.
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"levels": []})", "ui/house_ads/levels.json: \"kinds\" must map"},
      {R"({"kinds": {"tow": {"label": "TOW"}}, "levels": []})",
       "kind \"tow\" needs a \"label\" and a \"headline\""},
      {R"({"kinds": {"tow": {"label": "T", "headline": "H"}}, "levels": {}})",
       "\"levels\" must be a list"},
      {R"({"kinds": {"tow": {"label": "T", "headline": "H"}},
           "levels": [{"level": "A", "title": "A", "kind": "fire"}]})",
       "needs a \"level\", a \"title\" and one of the \"kinds\""},
  };
  for (const auto& c : cases) {
    // The rows overwrite the same file, so a load has to see the new text and not what the row
    // before left.
    WriteContent("ui/house_ads/levels", c.json);
    std::string error;
    EXPECT_FALSE(HouseAdCatalogue::Load(error)) << c.json;
    // A part of the message is enough, so the wording around it may change without breaking the
    // test.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  std::filesystem::remove(contentRoot_ / "ui/house_ads/levels.json");
  // Without this a copy read earlier could still answer for the file just removed.
  engine_->Content().ClearCache();
  EXPECT_FALSE(HouseAdCatalogue::Load(error));
  EXPECT_NE(error.find("ui/house_ads/levels.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace roadcrew::test
