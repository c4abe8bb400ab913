/*
 * Steps the stored post-processing mode round its cycle, then brings the scene and the label into
 * line with it. Cycle stores the mode and clears the launch setting before it calls DecidePostFx
 * and applies the activaters, so those later steps run against the new choice. The label is read
 * back from the setting, not passed along.
 */
#include "hud/post_fx_toggle.h"

#include "core/launch_settings.h"
#include "core/splash_to_main_menu.h"
#include "effects/post_fx_activater.h"
#include "platform/object/world.h"

namespace roadcrew {

namespace {

PostFxMode Next(PostFxMode mode) {
  switch (mode) {
    case PostFxMode::automatic:
      return PostFxMode::on;
    case PostFxMode::on:
      return PostFxMode::off;
    case PostFxMode::off:
      // Off leaves the switch for the final return and so wraps to automatic.
      break;
  }
  return PostFxMode::automatic;
}

}  // namespace

std::string PostFxToggle::LabelFor(PostFxMode mode) {
  switch (mode) {
    case PostFxMode::on:
      return "GLOW: ON";
    case PostFxMode::off:
      return "GLOW: OFF";
    case PostFxMode::automatic:
      break;
  }
  return "GLOW: AUTO";
}

void PostFxToggle::OnEnable() {
  ShowMode();
}

// The player's choice replaces a choice the command line made for this run.
void PostFxToggle::Cycle() {
  const PostFxMode mode = Next(PostFxSetting::Current());
  PostFxSetting::Store(mode);
  LaunchSettings::Get().postFx.reset();
  SplashToMainMenu::DecidePostFx();
  for (PostFxActivater* activater : rc::FindObjectsOfType<PostFxActivater>()) activater->Apply();
  ShowMode();
}

void PostFxToggle::ShowMode() {
  if (label) label->text = LabelFor(PostFxSetting::Current());
}

void PostFxToggle::Describe(rc::TypeBuilder<PostFxToggle>& t) {
  t.Field("label", &PostFxToggle::label).Operation("Cycle", &PostFxToggle::Cycle);
}
RC_REGISTER_COMPONENT(PostFxToggle)

}  // namespace roadcrew
