// A panel template from its content file: built, drawn in one overlay draw,
// and clicked by path through the same dispatch a finger uses.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// Drives a panel built from the sample content file through the UI service, without a GL target.
// Build copies the file into the test's content, instantiates it and keeps the root's
// ClickCounter, whose totals show which handlers ran. The tests then run a frame to lay the panel
// out and address widgets by path, checking both the result returned and the effect on the
// counter, joystick or trigger. The last test needs no panel and checks only that bad handler
// entries are refused at load.
class Panel : public UiTest {
 protected:
  GameObject* Build() {
    std::ifstream in(std::filesystem::path(RC_SOURCE_DIR) /
                     "tests/platform/ui/data/SamplePanel.json");
    std::stringstream s;
    s << in.rdbuf();
    WriteContent("ui_test/SamplePanel", s.str());
    GameObject* panel = Instantiate("ui_test/SamplePanel");
    // The counter belongs to the panel and stays null when the build fails, so tests assert on the
    // returned panel before using it.
    if (panel) counter_ = panel->GetComponent<ClickCounter>();
    return panel;
  }
  ClickCounter* counter_ = nullptr;
};

TEST_F(Panel, TemplateBuildsDrawsInOneCallAndClicksByPath) {
  ASSERT_NE(Build(), nullptr);
  Frame();
  // The first frame has already drawn the panel. Clearing here leaves only the second frame's
  // draws to be counted.
  ClearOverlay(*render_);
  Frame();
  EXPECT_EQ(CountOverlayDraws(*render_), 1);
  EXPECT_GT(CountOverlayTriangles(*render_), 500) << "every image and glyph of the panel";

  UiResult r = ui_->Click("SamplePanel/Panel/ResumeButton");
  EXPECT_TRUE(r) << r.message;
  EXPECT_EQ(counter_->clicks, 1);
  r = ui_->Click("SamplePanel/Panel/HomeButton");
  EXPECT_TRUE(r) << r.message;
  EXPECT_EQ(counter_->other, 1);
  EXPECT_TRUE(ui_->PressDefaultButton()) << "Resume is the panel's default";
  EXPECT_EQ(counter_->clicks, 2);

  // A click on the label inside a button reaches the button.
  EXPECT_TRUE(ui_->Click("SamplePanel/Panel/ResumeButton/Label"));
  EXPECT_EQ(counter_->clicks, 3);
}

TEST_F(Panel, ClicksThatCannotHappenSaySoAndDoNothing) {
  GameObject* panel = Build();
  ASSERT_NE(panel, nullptr);
  Frame();
  struct Case {
    const char* path;
    std::function<void()> setup;
    const char* expected;
  };
  GameObject* resume = world().Find("SamplePanel/Panel/ResumeButton");
  const Case cases[] = {
      {"SamplePanel/Panel/NoSuchButton", [] {}, "no object at"},
      {"SamplePanel/Panel/ResumeButton", [&] { resume->SetActive(false); }, "is hidden"},
      {"SamplePanel/Panel/ResumeButton",
       [&] { resume->GetComponent<Button>()->interactable = false; }, "not interactable"},
      {"SamplePanel/Hud/PauseButton", [] {}, "is covered by 'Dim'"},
      {"SamplePanel/Panel/Stars/Star1", [] {}, "no enabled widget"},
  };
  for (const Case& c : cases) {
    // No frame runs between the setup and the click, so Click has to judge the widget's current
    // state and not that of the last frame.
    c.setup();
    const UiResult r = ui_->Click(c.path);
    EXPECT_FALSE(r) << c.path;
    EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
    // Undoes whatever the setup changed. Otherwise the button hidden by the second case would
    // still be reported as hidden in the third, which expects it to be not interactable.
    resume->SetActive(true);
    resume->GetComponent<Button>()->interactable = true;
  }
  EXPECT_EQ(counter_->clicks, 0);
}

TEST_F(Panel, ScriptedPointersHoldTheJoystickAndThePedalTogether) {
  ASSERT_NE(Build(), nullptr);
  // These two would cover the controls underneath and block the presses, so they are switched off
  // before the frame that lays everything out.
  world().Find("SamplePanel/Dim")->SetActive(false);
  world().Find("SamplePanel/Panel")->SetActive(false);
  auto* gas = world().Find("SamplePanel/Hud/Gas")->GetComponent<EventTrigger>();
  bool held = false;
  gas->AddListener(EventTriggerType::PointerDown, [&] { held = true; });
  gas->AddListener(EventTriggerType::PointerUp, [&] { held = false; });
  auto* stick = world().Find("SamplePanel/Hud/Joystick")->GetComponent<Joystick>();
  Frame();
  EXPECT_TRUE(ui_->PointerDown("SamplePanel/Hud/Gas"));
  EXPECT_TRUE(ui_->PointerDown("SamplePanel/Hud/Joystick", {0.5f, 0.0f}));
  EXPECT_TRUE(held);
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
  EXPECT_TRUE(ui_->PointerMove("SamplePanel/Hud/Joystick", {-1.0f, 0.0f}));
  Frame();
  EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-3f)
      << "scripted holds survive the frame's own dispatch";
  EXPECT_FALSE(ui_->PointerDown("SamplePanel/Hud/Gas")) << "already held";
  EXPECT_TRUE(ui_->PointerUp("SamplePanel/Hud/Joystick"));
  // Letting go recentres the stick at exactly zero, while the pedal stays held because each path
  // has its own pointer.
  EXPECT_EQ(stick->Horizontal(), 0.0f);
  EXPECT_TRUE(held);
  EXPECT_TRUE(ui_->PointerUp("SamplePanel/Hud/Gas"));
  EXPECT_FALSE(held);
  EXPECT_FALSE(ui_->PointerUp("SamplePanel/Hud/Gas"));
}

TEST_F(Panel, BadClickHandlersFailTheLoadWithTheirPlace) {
  struct Case {
    const char* call;
    const char* expected;
  };
  // The entries fail at different stages: an unknown operation, an unknown component type, a path
  // with no object, an object lacking the component, and no target at all. P/B does exist in the
  // template, but only its parent P carries a ClickCounter.
  const Case cases[] = {
      {R"({"target": "P", "component": "ClickCounter", "operation": "Explode"})",
       "ClickCounter has no operation \"Explode\" (it has Count, CountOther)"},
      {R"({"target": "P", "component": "Nope", "operation": "Count"})",
       "unknown component type \"Nope\""},
      {R"({"target": "P/Missing", "component": "ClickCounter", "operation": "Count"})",
       "P/Missing"},
      {R"({"target": "P/B", "component": "ClickCounter", "operation": "Count"})",
       "'B' has no ClickCounter"},
      {R"({"component": "ClickCounter", "operation": "Count"})", "needs a \"target\""},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same template name, so a failed load must not be remembered, or the
    // next case would see the earlier message.
    WriteContent("ui_test/Bad",
                 std::string(R"({"objects": [{"name": "P", "components": [{"type": "Canvas"},
        {"type": "ClickCounter"}], "children": [{"name": "B", "components": [{"type": "Image"},
        {"type": "Button", "onClick": [)") +
                     c.call + "]}]}]}]}");
    std::string error;
    EXPECT_FALSE(LoadTemplate("ui_test/Bad", error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("ui_test/Bad.json"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rc::test
