// The cross-promotion part of the gameplay scene, launched from the boot scene with its
// feed on a loopback server: the slots with a descriptor show their app on the main menu
// without covering any of the menu's buttons, and fade out of the way of the driving
// controls once the player drives.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "analytics/ab_test_controller.h"
#include "core/static_variables.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_service.h"
#include "promo/cross_promo.h"
#include "promo/loopback_server.h"
#include "promo/tiny_png.h"
#include "support/game_fixture.h"

namespace roadcrew {
namespace {

using S = StaticVariables;

// Strict comparisons make touching edges count as clear: a rect ending at x = 10 beside one
// starting at x = 10 fails on 10 < 10, so a slot may sit flush against a button.
bool Overlap(const rc::UiRect& a, const rc::UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Climbs the parent chain from the object's own transform and compares addresses, so `root` counts
// as under itself.
bool Under(const rc::GameObject& object, const rc::GameObject& root) {
  for (const rc::Transform* t = &object.transform(); t; t = t->Parent()) {
    if (&t->gameObject() == &root) return true;
  }
  return false;
}

class PromoScene : public test::GameTest {
 protected:
  // The base set-up has to come first: it starts the engine and fills in `dataFolder_`, which the
  // cache path is built from.
  void SetUp() override {
    GameTest::SetUp();
    // These flags are static and outlive a run, so a value left by one test would carry over into
    // the next within the same process.
    for (bool* flag : {&SelfCrossPromotionHandler::_updatesChecked,
                       &GameLink2Handler::_updatesChecked, &GameLink3Handler::_updatesChecked,
                       &IconLinkHandler::_updatesChecked, &NativeAdsHandler::_updatesChecked}) {
      *flag = false;
    }
    // Lies inside the per-test data folder, which the base class wipes on start and on stop, so no
    // icon or descriptor from another test can stand in for a download.
    std::filesystem::create_directories(dataFolder_ / "cache");
    PromoCache::SetFolder(dataFolder_ / "cache");
    PromoCache::SetFeed(server_.Url("/promo"));
  }
  void TearDown() override {
    // Stops the engine and services first, so the folder and feed are cleared only when no scene
    // is running any more.
    GameTest::TearDown();
    PromoCache::SetFolder({});
    PromoCache::SetFeed({});
    // Static as well, so it survives the store that LaunchToMenu wrote its preference to.
    ABTestController::useFuel = 0;
  }

  /// Serves every slot a descriptor of two apps, the game's own among them.
  void ServeFeed() {
    // Each name serves as descriptor file, icon file and id suffix, and the test compares that id
    // with the slot's object name, so these must match the names of the slot objects under Promo.
    for (const char* name : {"SelfCrossPromo", "GameLink2", "GameLink3", "IconLink", "NativeAds"}) {
      nlohmann::json apps = nlohmann::json::array();
      apps.push_back({{"AppTitle", "Other"},
                      {"IconUrl", server_.Url(std::string("/icons/") + name + ".png")},
                      {"Id", std::string("com.example.") + name}});
      // Carries the running game's own id, which gives each slot a wrong choice that the test can
      // tell from the right one.
      apps.push_back({{"AppTitle", "Us"},
                      {"IconUrl", server_.Url("/icons/own.png")},
                      {"Id", rc::Device::Current().ApplicationId()}});
      const std::string feed = nlohmann::json{{"Version", 1}, {"AppsList-Android", apps}}.dump();
      server_.Route(std::string("/promo/") + name + ".json", {200, "application/json", feed});
      server_.Route(std::string("/icons/") + name + ".png",
                    {200, "image/png", test::TinyPng(64, 64)});
    }
    server_.Route("/icons/own.png", {200, "image/png", test::TinyPng(64, 64)});
  }

  /// From the boot scene to the gameplay scene's menu, fuel in use so its widget shows too.
  void LaunchToMenu() {
    // The preferences go in before the boot scene loads, so the launch finds them from its first
    // frame.
    store().SetInt(S::privacyPolicyShown, 1);
    store().SetInt(ABTestController::kAnswerReceived, 1);
    store().SetInt(ABTestController::kUseFuelPrefs, 1);
    LoadScene("boot");
    // Simulated time: 16 s at 1/60 s a frame is 960 frames.
    RunFor(16.0);
    ASSERT_EQ(ActiveScene(), "Gameplay");
    ASSERT_TRUE(world().Find("HUD/MainMenu"));
  }

  std::vector<CrossPromoHandler*> Slots() {
    rc::GameObject* promo = world().Find("Promo");
    return promo ? promo->GetComponentsInChildren<CrossPromoHandler>(true)
                 : std::vector<CrossPromoHandler*>{};
  }
  // Null when the scene has no Promo object, hence the assertion on it before its fields are read.
  rc::CanvasGroup* Group() {
    rc::GameObject* promo = world().Find("Promo");
    return promo ? promo->GetComponent<rc::CanvasGroup>() : nullptr;
  }

  /// Runs frames until every slot shows an app or 10 s of real time pass: the downloads
  /// finish in real time, however fast the frames go.
  bool RunUntilShown(const std::vector<CrossPromoHandler*>& slots) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      // A slot counts as showing an app once its index is no longer negative. An empty list passes
      // at once, so callers check the number of slots first.
      if (std::all_of(slots.begin(), slots.end(),
                      [](const CrossPromoHandler* s) { return s->randomNumberofApps >= 0; })) {
        return true;
      }
      Frames(1);
      // Gives the downloads time and bounds the frames spent waiting: at 1 ms or more a pass, 10 s
      // allow at most about 10,000.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // As a member it is built before SetUp asks for its address and destroyed after TearDown has
  // stopped the game.
  test::LoopbackServer server_;
};

TEST_F(PromoScene, SlotsShowTheirAppOnTheMenuClearOfItsButtonsAndFadeWhileDriving) {
  ServeFeed();
  LaunchToMenu();
  const std::vector<CrossPromoHandler*> slots = Slots();
  ASSERT_EQ(slots.size(), 5u);
  ASSERT_TRUE(RunUntilShown(slots)) << "every slot downloaded its descriptor and icons";
  for (CrossPromoHandler* slot : slots) {
    SCOPED_TRACE(slot->gameObject().name());
    EXPECT_EQ(slot->id, "com.example." + slot->gameObject().name()) << "never the game itself";
    EXPECT_TRUE(slot->PlayBtn->gameObject().activeInHierarchy());
    ASSERT_TRUE(slot->PromoImage->sprite);
    // The same size as the served PNG, which shows that the downloaded picture was decoded into
    // the sprite.
    EXPECT_EQ(slot->PromoImage->sprite->Size(), glm::vec2(64, 64));
  }
  ASSERT_TRUE(Group());
  EXPECT_EQ(Group()->alpha, 1.0f);
  ASSERT_TRUE(world().Find("HUD/MainMenu/EconomyMenuButtons/FuelMenu")) << "fuel is in use";

  const rc::GameObject& promo = *world().Find("Promo");
  int buttons = 0;
  for (rc::Selectable* button : rc::FindObjectsOfType<rc::Selectable>()) {
    const rc::GameObject& object = button->gameObject();
    // Hidden buttons cannot be covered, and the slots' own buttons would always overlap their
    // slot.
    if (!object.activeInHierarchy() || Under(object, promo)) continue;
    const auto* rect = object.GetComponent<rc::RectTransform>();
    if (!rect) continue;
    // Counted only after all the filters, so that the check below fails if the loop compared next
    // to nothing.
    ++buttons;
    for (CrossPromoHandler* slot : slots) {
      const auto* slotRect = slot->gameObject().GetComponent<rc::RectTransform>();
      EXPECT_FALSE(Overlap(rect->ScreenBounds(), slotRect->ScreenBounds()))
          << slot->gameObject().name() << " covers " << object.name();
    }
  }
  EXPECT_GE(buttons, 6) << "the menu's own buttons were looked at";

  const rc::UiResult play = services_->Ui().Click("HUD/MainMenu/PlayButton");
  ASSERT_TRUE(play) << play.message;
  // Two frames are 1/30 s, so the group has to be gone almost at once, not after a slow fade.
  Frames(2);
  EXPECT_EQ(Group()->alpha, 0.0f);
  // Alpha alone hides the group; with raycasts still blocked it would go on taking touches meant
  // for the driving controls.
  EXPECT_FALSE(Group()->blocksRaycasts);
  EXPECT_FALSE(Group()->interactable);
}

TEST_F(PromoScene, WithoutAFeedTheSlotsStayHiddenAndNothingIsAsked) {
  // Undoes the feed from SetUp before the launch, while the server keeps running to count
  // requests.
  PromoCache::SetFeed({});
  LaunchToMenu();
  for (CrossPromoHandler* slot : Slots()) {
    EXPECT_FALSE(slot->PlayBtn->gameObject().activeSelf()) << slot->gameObject().name();
    EXPECT_FALSE(slot->closeButton->activeSelf()) << slot->gameObject().name();
  }
  EXPECT_EQ(server_.Hits("/promo/SelfCrossPromo.json"), 0);
}

}  // namespace
}  // namespace roadcrew
