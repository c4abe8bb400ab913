// The interface's content in the real gameplay scene: it loads, every visible
// button does something, the parts of the scene are wired to each other, and
// every panel fits the screen without buttons over each other at the window
// sizes players use.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/reference_manager.h"
#include "core/static_variables.h"
#include "hud/hud_fixture.h"
#include "platform/scene/template.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/mobile_controls.h"
#include "vehicles/drive_customizations.h"

namespace roadcrew {
namespace {

using S = StaticVariables;

/// Whether a finger on `go` does something (a button, a pedal, the wheel...).
bool TakesFingers(const rc::GameObject& go) {
  // The cast matches any component whose class derives from PointerHandler, so a new kind of
  // control is covered without being listed here.
  for (const auto& c : go.Components()) {
    if (dynamic_cast<const rc::PointerHandler*>(c.get())) return true;
  }
  return false;
}

// Runs on the real scene instead of the test scene that HudTest::SetUp starts.
class HudContent : public test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The base SetUp has already started the test scene. It must be stopped first, because
    // StartGame replaces the services one by one while the engine holds raw pointers to the old
    // ones.
    StopGame();
    StartGame(SceneFile::Real);
    // Preferences live in the store that StartGame has just made, so this has to come after it,
    // and before LoadGameplay for the scene to start with it.
    SetPref(S::privacyPolicyShown, 1);
    LoadGameplay();
    Frames(2);
  }
  rc::GameObject& Object(const std::string& path) {
    // Searching from the HUD's transform also reaches hidden children, which a lookup by path
    // through the world does not. substr(4) drops "HUD/": "HUD/DriveCanvas/Gas" becomes
    // "DriveCanvas/Gas". Each path must therefore start with "HUD/" and name something below it.
    rc::Transform* t = world().Find("HUD")->transform().Find(path.substr(4));
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
};

TEST_F(HudContent, EveryButtonShownDoesSomething) {
  // Inactive buttons count too, as most panels are hidden just after loading.
  for (rc::Button* button : world().FindObjectsOfType<rc::Button>(/*includeInactive=*/true)) {
    SCOPED_TRACE(button->gameObject().name());
    EXPECT_GT(button->onClick.PersistentCount() + button->onClick.ListenerCount(), 0u)
        << "a button with nothing to do";
  }
}

TEST_F(HudContent, TheSceneWiresTheSharedControlsAcrossItsParts) {
  ReferenceManager* refs = ReferenceManager::Instance();
  ASSERT_NE(refs, nullptr);
  EXPECT_EQ(refs->controllerButtons.size(), 6u);
  DriveButtons* keys = DriveButtons::Instance();
  ASSERT_NE(keys, nullptr);
  // These compare component addresses, so a reference to the wrong button fails just as an unset
  // one does.
  EXPECT_EQ(keys->raceButton.Get(), Object("HUD/DriveCanvas/Gas").GetComponent<rc::DriveButton>());
  EXPECT_EQ(keys->brakeButton.Get(),
            Object("HUD/DriveCanvas/Brake").GetComponent<rc::DriveButton>());
  EXPECT_EQ(keys->leftButton.Get(),
            Object("HUD/DriveCanvas/Arrows/Left").GetComponent<rc::DriveButton>());
  EXPECT_EQ(keys->rightButton.Get(),
            Object("HUD/DriveCanvas/Arrows/Right").GetComponent<rc::DriveButton>());
  EXPECT_EQ(keys->nitroButton.Get(),
            Object("HUD/DriveCanvas/Nitro").GetComponent<rc::DriveButton>());
  for (const char* pedal : {"HUD/DriveCanvas/Gas", "HUD/DriveCanvas/Brake"}) {
    auto* trigger = Object(pedal).GetComponent<rc::EventTrigger>();
    ASSERT_NE(trigger, nullptr) << pedal;
    // Exactly one call each way: this fails on a doubled wire as well as on a missing one.
    EXPECT_EQ(trigger->On(rc::EventTriggerType::PointerDown).PersistentCount(), 1u) << pedal;
    EXPECT_EQ(trigger->On(rc::EventTriggerType::PointerUp).PersistentCount(), 1u) << pedal;
  }
}

// Every panel shown alone at several window sizes: each button lies wholly
// on the screen, at least a finger's width wide, and on no other button.
TEST_F(HudContent, EveryPanelFitsTheScreenAtCommonWindowSizes) {
  // Objects shown for a view; a leading '-' hides one instead.
  const std::vector<std::vector<std::string>> kPanelViews = {
      {"HUD/DriveCanvas"},
      {"HUD/DriveCanvas", "-HUD/DriveCanvas/Arrows", "HUD/DriveCanvas/Wheel"},
      {"HUD/DriveCanvas", "HUD/DriveCanvas/ForkliftButtons"},
      {"HUD/MainMenu"},
      {"HUD/PauseSettingsPanel"},
      {"HUD/PauseSettingsPanel", "-HUD/PauseSettingsPanel/PauseButtons",
       "HUD/PauseSettingsPanel/SettingsButtons"},
      {"HUD/LevelCompletePanel", "HUD/LevelCompletePanel/Window/DoubleRewardButton"},
      {"HUD/LevelFailedPanel"},
      {"HUD/ExitPanel"},
      {"HUD/PrivacyPolicyPanel"},
  };
  // Every tool's own controls (content/ui/tools/) on the tool canvas, all their widgets
  // shown at once over the driving controls.
  std::vector<std::vector<std::string>> views = kPanelViews;
  // The folder itself is the list, so a tool added to it is tested without a change here.
  for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(RC_SOURCE_DIR) /
                                                              "content/ui/tools")) {
    const std::string name = "ui/tools/" + file.path().stem().string();
    rc::GameObject* controls = rc::Instantiate(name, &Object("HUD/ToolCanvas").transform());
    ASSERT_NE(controls, nullptr) << name;
    std::vector<std::string> view = {"HUD/DriveCanvas", "HUD/ToolCanvas"};
    // Each widget is named by its own path so that the loop below can turn on those that start
    // hidden and put them back afterwards.
    for (rc::Transform* widget : controls->transform().Children()) {
      view.push_back("HUD/ToolCanvas/" + controls->name() + "/" + widget->gameObject().name());
    }
    views.push_back(view);
  }
  const glm::ivec2 sizes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}, {800, 600}};
  // With the root canvases off, only what a view names comes on screen. Each view therefore lists
  // its root first.
  for (rc::Canvas* canvas : world().FindObjectsOfType<rc::Canvas>()) {
    if (canvas->IsRootCanvas()) canvas->gameObject().SetActive(false);
  }
  for (const auto& view : views) {
    std::vector<std::pair<rc::GameObject*, bool>> before;
    for (const std::string& entry : view) {
      // "-HUD/DriveCanvas/Arrows" hides "HUD/DriveCanvas/Arrows"; without the dash the entry is
      // shown.
      const bool hide = entry.front() == '-';
      rc::GameObject& go = Object(hide ? entry.substr(1) : entry);
      before.emplace_back(&go, go.activeSelf());
      go.SetActive(!hide);
    }
    for (glm::ivec2 size : sizes) {
      SCOPED_TRACE(testing::Message() << view.back() << " at " << size.x << "x" << size.y);
      ui().SetScreenSize(size);
      // The layout is run directly and no frame passes, so the scene's scripts get no chance to
      // change what the view shows.
      ui().Layout();
      std::vector<std::pair<std::string, rc::UiRect>> shown;
      // Unlike the button test, this search leaves out inactive objects: only what the view shows
      // is measured.
      for (rc::RectTransform* widget : world().FindObjectsOfType<rc::RectTransform>()) {
        if (!TakesFingers(widget->gameObject())) continue;
        const rc::UiRect r = widget->ScreenBounds();
        const std::string& name = widget->gameObject().name();
        shown.emplace_back(name, r);
        EXPECT_GE(r.min.x, 0.0f) << name;
        EXPECT_GE(r.min.y, 0.0f) << name;
        EXPECT_LE(r.max.x, size.x) << name;
        EXPECT_LE(r.max.y, size.y) << name;
        // The smallest side allowed scales with the window's height: 40 pixels at 1080, about 26.7
        // at 720 and 22.2 at 600.
        EXPECT_GE(std::min(r.Width(), r.Height()), 40.0f * size.y / 1080.0f)
            << name << " is too small to hit";
      }
      // With nothing found, the other checks would pass without having measured anything.
      EXPECT_FALSE(shown.empty());
      for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
          const rc::UiRect& a = shown[i].second;
          const rc::UiRect& b = shown[j].second;
          // The comparisons are strict, so two buttons that merely share an edge do not overlap.
          const bool overlap =
              a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
          EXPECT_FALSE(overlap) << shown[i].first << " and " << shown[j].first;
        }
      }
    }
    // Undone in reverse, so an object named twice in a view would end in the state it had before
    // the first change.
    for (auto it = before.rbegin(); it != before.rend(); ++it) it->first->SetActive(it->second);
  }
}

}  // namespace
}  // namespace roadcrew
