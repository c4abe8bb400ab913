#pragma once
// PostFxActivater: the scene's post-processing (bloom and colour grading). Before its first
// frame, where the boot decided the machine may have it (SplashToMainMenu::postFxActive, from
// the post-processing setting), it puts a PostProcessing component with its profile on its own
// object; otherwise it leaves the frame as drawn.

#include "platform/render/post_fx.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class PostFxActivater : public rc::Behaviour {
  RC_COMPONENT(PostFxActivater, rc::Behaviour)
 public:
  rc::AssetRef<rc::PostFxProfile> postFxProfile;

  void Start() override;
  /// Puts the post-processing on or takes it off as `postFxActive` now says.
  void Apply();
};

}  // namespace roadcrew
