// The settings page's GLOW button: each press moves the post-processing setting on, stores it,
// replaces a choice the command line made, and puts the glow on or takes it off at once.

#include <gtest/gtest.h>

#include "core/launch_settings.h"
#include "core/post_fx_setting.h"
#include "core/splash_to_main_menu.h"
#include "effects/post_fx_activater.h"
#include "hud/post_fx_toggle.h"
#include "platform/render/post_fx.h"
#include "platform/store/prefs.h"
#include "platform/ui/selectable.h"
#include "support/game_fixture.h"

namespace roadcrew {
namespace {

class GlowButton : public test::GameTest {
 protected:
  void TearDown() override {
    SplashToMainMenu::postFxActive = false;
    GameTest::TearDown();
  }
};

TEST_F(GlowButton, EachPressMovesTheSettingOnAndAppliesItAtOnce) {
  LaunchSettings::Get().postFx = PostFxMode::off;  // as --post-fx off would
  SplashToMainMenu::DecidePostFx();
  LoadScene("Gameplay");
  Frames(2);
  auto* toggle = world().FindObjectOfType<PostFxToggle>(true);
  ASSERT_NE(toggle, nullptr);
  auto* activater = world().FindObjectOfType<PostFxActivater>();
  ASSERT_NE(activater, nullptr);
  EXPECT_EQ(activater->gameObject().GetComponent<rc::PostProcessing>(), nullptr);

  struct Step {
    PostFxMode stored;
    const char* label;
    bool glow;  // with 8 GB and no software rasteriser, auto is on
  };
  for (const Step& step :
       {Step{PostFxMode::automatic, "GLOW: AUTO", true}, Step{PostFxMode::on, "GLOW: ON", true},
        Step{PostFxMode::off, "GLOW: OFF", false},
        Step{PostFxMode::automatic, "GLOW: AUTO", true}}) {
    SCOPED_TRACE(step.label);
    toggle->Cycle();
    EXPECT_EQ(rc::Prefs::GetInt(PostFxSetting::kKey, -1), static_cast<int>(step.stored));
    EXPECT_FALSE(LaunchSettings::Get().postFx) << "the player's choice wins over the run's";
    ASSERT_TRUE(toggle->label);
    EXPECT_EQ(toggle->label->text, step.label);
    EXPECT_EQ(SplashToMainMenu::postFxActive, step.glow);
    auto* post = activater->gameObject().GetComponent<rc::PostProcessing>();
    EXPECT_EQ(post != nullptr && post->enabled(), step.glow);
  }
}

// The main menu's settings panel has the button too; pressed as a click would, it turns the
// setting on as the content wires it.
TEST_F(GlowButton, TheMainMenusSettingsPanelHasOneWiredToTheSetting) {
  LoadScene("MainMenu");
  Frames(2);
  auto* toggle = world().FindObjectOfType<PostFxToggle>(true);
  ASSERT_NE(toggle, nullptr);
  for (rc::Transform* t = &toggle->transform(); t; t = t->Parent()) t->gameObject().SetActive(true);
  auto* button = toggle->gameObject().GetComponent<rc::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(toggle->label->text, "GLOW: AUTO");
  ASSERT_TRUE(button->Press());
  EXPECT_EQ(PostFxSetting::Stored(), PostFxMode::on);
  EXPECT_EQ(toggle->label->text, "GLOW: ON");
}

}  // namespace
}  // namespace roadcrew
