/*
 * Adds, configures or disables the post-processing component on its own object to match a shared
 * static flag. Start applies only the on case, while Apply handles both and reuses a component
 * already there.
 */
#include "effects/post_fx_activater.h"

#include "core/splash_to_main_menu.h"

namespace roadcrew {

void PostFxActivater::Start() {
  if (SplashToMainMenu::postFxActive) Apply();
}

void PostFxActivater::Apply() {
  auto* post = gameObject().GetComponent<rc::PostProcessing>();
  if (!SplashToMainMenu::postFxActive) {
    if (post) post->SetEnabled(false);
    return;
  }
  if (!post) post = gameObject().AddComponent<rc::PostProcessing>();
  post->SetProfile(postFxProfile);
  post->SetEnabled(true);
}

void PostFxActivater::Describe(rc::TypeBuilder<PostFxActivater>& t) {
  t.Field("postFxProfile", &PostFxActivater::postFxProfile);
}
RC_REGISTER_COMPONENT(PostFxActivater)

}  // namespace roadcrew
