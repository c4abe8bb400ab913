/*
 * Runs the ad overlay from the project's content inside a real engine and checks which of its
 * objects appear for the state of the ad networks and the toast. A test asks a network or the
 * toast for something, runs frames so that the service advances and the overlay catches up, then
 * looks objects up by their path under "AdOverlay". Button presses go the other way, from the
 * overlay to the network. The scripted ad closes only by hand, so a placeholder stays up until a
 * test presses its close button.
 */
#include "platform/ads/ad_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ad_ids.h"

#include "platform/ads/ad_service.h"
#include "platform/ads/toast.h"
#include "platform/engine/engine.h"
#include "platform/scene/template.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace rc {
namespace {

using namespace std::chrono_literals;

using test::kBanner;
using test::kInter;
using test::kKey;
const std::string kMRec = "00000000000000cc";

// The overlay template of the project's content over a running engine with
// an ad service, advanced a frame of 1/60 s at a time.
class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>(std::filesystem::path(RC_SOURCE_DIR) / "content");
    Scene& scene = engine_->GetWorld().CreateScene("Test", -1);
    engine_->GetWorld().SetActiveScene(scene);
    // Takes the engine's clock, so the engine has to exist first.
    ads_ = std::make_unique<AdService>(engine_->Clock());
    AdNetworkSettings main;
    std::string error;
    ASSERT_TRUE(AdNetworkSettings::Parse("init=0,load=0.5,display=5,close=manual", main, error));
    ads_->Configure("Main", main);
    engine_->AddService(ads_.get());
    overlay_ = Instantiate("ui/ads/ad_overlay");
    ASSERT_TRUE(overlay_);
    network().Initialize(kKey);
    // Toasts are static state shared by all tests in the process, so one left by an earlier test
    // is cleared here.
    Toast::Clear();
    // Even with init=0, the network needs a frame to finish initialising.
    RunFor(1.0 / 60.0);
    ASSERT_TRUE(network().IsInitialized());
  }
  // The engine holds the service as a raw pointer, so it has to go first. Left to the members'
  // reverse order, the service would be destroyed before it.
  void TearDown() override {
    engine_.reset();
    ads_.reset();
  }

  AdNetwork& network() { return ads_->Network("Main"); }
  // Rounds to whole frames: 0.1 s is 6 frames and 1.0 / 60.0 is exactly one.
  void RunFor(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine_->RunFrame(1.0 / 60.0);
  }
  GameObject* Find(const std::string& path) {
    return engine_->GetWorld().Find("AdOverlay/" + path);
  }
  // Returns a marker for an object that can't be found, so a hidden label differs from a visible
  // one with empty text.
  std::string TextAt(const std::string& path) {
    GameObject* go = Find(path);
    return go ? go->GetComponent<Text>()->text : "<hidden>";
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AdService> ads_;
  GameObject* overlay_ = nullptr;
};

TEST_F(AdOverlayTest, AFullScreenAdIsAPlaceholderWithItsCountdownAndACloseButton) {
  RunFor(0.1);
  EXPECT_FALSE(Find("FullScreenAd")) << "hidden while no ad shows";
  int hidden = 0;
  network().onHidden.Add([&](const std::string&, const AdInfo&) { ++hidden; });
  network().Load(AdFormat::Interstitial, kInter);
  // Longer than the scripted load time of 0.5 s, so the ad is ready to show.
  RunFor(0.6);
  network().Show(kInter);
  RunFor(1.0 / 60.0);
  ASSERT_TRUE(Find("FullScreenAd"));
  EXPECT_EQ(TextAt("FullScreenAd/Card/AdLabel"), "Ad");
  EXPECT_EQ(TextAt("FullScreenAd/Card/Format"), "Interstitial");
  EXPECT_EQ(TextAt("FullScreenAd/Card/Countdown"), "5");
  RunFor(2.0);
  EXPECT_EQ(TextAt("FullScreenAd/Card/Countdown"), "3");
  // The ad has now been up for about 5.52 s (1/60 + 2 + 3.5), past its 5 s, and stays open because
  // of close=manual.
  RunFor(3.5);
  EXPECT_EQ(TextAt("FullScreenAd/Card/Countdown"), "") << "the countdown has run out";

  ASSERT_TRUE(Find("FullScreenAd/CloseButton")->GetComponent<Button>()->Press());
  // The network reports the hide within the press, but the placeholder disappears only with the
  // next frame.
  EXPECT_EQ(hidden, 1);
  RunFor(1.0 / 60.0);
  EXPECT_FALSE(Find("FullScreenAd"));
}

// The whole placeholder is a button of its own, apart from the close button, and pressing it must
// only report the click.
TEST_F(AdOverlayTest, TheBodyOfThePlaceholderReportsAClick) {
  int clicks = 0;
  network().onClicked.Add([&](const std::string&, const AdInfo&) { ++clicks; });
  network().Load(AdFormat::Interstitial, kInter);
  RunFor(0.6);
  network().Show(kInter);
  RunFor(0.1);
  ASSERT_TRUE(Find("FullScreenAd"));
  ASSERT_TRUE(Find("FullScreenAd")->GetComponent<Button>()->Press());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(network().ShowingAd()) << "a click does not close the ad";
}

// The settings are configured before the network is first fetched. It goes through the same steps
// as the main one, with its work done on another thread.
TEST_F(AdOverlayTest, AnAdOfTheWorkerNetworkShowsTheSamePlaceholder) {
  AdNetworkSettings fallback;
  fallback.initSeconds = 0;
  fallback.loadSeconds = 0.5;
  fallback.close.mode = AdClose::Mode::Manual;
  ads_->Configure("Worker", fallback);
  WorkerAdNetwork& worker = ads_->WorkerNetwork("Worker");
  worker.Initialize(kKey);
  RunFor(0.1);
  worker.Load(AdFormat::Rewarded, kInter);
  RunFor(0.6);
  ASSERT_TRUE(worker.IsReady(kInter));
  worker.Show(kInter);
  RunFor(0.1);
  ASSERT_TRUE(Find("FullScreenAd"));
  EXPECT_EQ(TextAt("FullScreenAd/Card/Format"), "Rewarded video");
  ASSERT_TRUE(Find("FullScreenAd/CloseButton")->GetComponent<Button>()->Press());
  // The press only queues the close for the worker, so the test waits for it to finish before
  // reading the state.
  ASSERT_TRUE(worker.WaitIdle(2s));
  EXPECT_FALSE(worker.ShowingAd());
}

// Both banners start loading when created, which is why the second appears within 0.1 s of being
// shown although a load takes 0.5 s.
TEST_F(AdOverlayTest, BannersAreBarsAtTheirPositions) {
  network().CreateBanner(AdFormat::Banner, kBanner, BannerPosition::TopCenter);
  network().CreateBanner(AdFormat::MRec, kMRec, BannerPosition::BottomLeft);
  network().ShowBanner(kBanner);
  RunFor(0.6);
  ASSERT_TRUE(Find("Banner"));
  EXPECT_FALSE(Find("MRec")) << "not shown yet";
  // Anchors run from 0 to 1 with y pointing up, so (0.5, 1) is the middle of the top edge and (0,
  // 0) the bottom left corner.
  EXPECT_EQ(Find("Banner")->GetComponent<RectTransform>()->anchorMin, glm::vec2(0.5f, 1.0f));

  network().ShowBanner(kMRec);
  RunFor(0.1);
  ASSERT_TRUE(Find("MRec"));
  const auto* mrec = Find("MRec")->GetComponent<RectTransform>();
  EXPECT_EQ(mrec->anchorMin, glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(mrec->pivot, glm::vec2(0.0f, 0.0f));

  network().HideBanner(kBanner);
  RunFor(0.1);
  EXPECT_FALSE(Find("Banner"));
  EXPECT_TRUE(Find("MRec"));
}

// With the time scale at 0, only real time can end the toast: it is still up after about 1.82 s
// and gone after about 2.12 s.
TEST_F(AdOverlayTest, AToastShowsForTwoSecondsOfRealTime) {
  RunFor(0.1);
  Toast::Show("Ad is Not Available,Kindly Check Your Internet.");
  RunFor(1.0 / 60.0);
  EXPECT_EQ(TextAt("Toast/Text"), "Ad is Not Available,Kindly Check Your Internet.");
  engine_->Clock().SetTimeScale(0.0f);
  RunFor(1.8);
  EXPECT_TRUE(Find("Toast")) << "still there while the game is paused";
  RunFor(0.3);
  EXPECT_FALSE(Find("Toast"));
}

}  // namespace
}  // namespace rc
