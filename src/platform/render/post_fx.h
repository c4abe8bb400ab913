#pragma once
// Post-processing of the drawn scene: bloom (light spilling from bright surfaces: lamps, the
// sun on chrome, fire) and colour grading (exposure, contrast, saturation, a tint and a
// vignette). A profile is content (content/render/postfx/<name>.json, loaded through Assets
// as PostFxProfile); the PostProcessing component puts its profile on the frame while it is
// shown. The OpenGL backend draws it in a pass of its own (gl_post_fx.h) after the scene and
// before the interface; the null backend ignores it.

#include <glm/glm.hpp>

#include "platform/render/render_component.h"

namespace rc {

struct PostFxProfile {
  float bloomThreshold = 0.8f;  ///< 0..1: brightness above which a pixel glows
  float bloomIntensity = 0.5f;  ///< how much of the glow is added back
  float bloomRadius = 1.0f;     ///< spread of the glow (1: about 1/40 of the screen height)
  float exposure = 1.0f;        ///< multiplies the colour
  float contrast = 1.0f;        ///< about mid grey; 1 leaves it
  float saturation = 1.0f;      ///< 0 grey .. 1 as drawn .. more: richer
  glm::vec3 tint{1.0f};         ///< multiplies the colour after grading
  float vignette = 0.0f;        ///< 0 none .. 1 corners dark
};

/// What a frame's post-processing does: nothing unless enabled.
struct PostFxParams {
  bool enabled = false;
  PostFxProfile profile;
};

class PostProcessing final : public RenderComponent {
  RC_COMPONENT(PostProcessing, RenderComponent)

 public:
  const AssetRef<PostFxProfile>& profile() const { return profile_; }
  void SetProfile(const AssetRef<PostFxProfile>& profile);

 private:
  void SyncRender(RenderService& service) override;
  void ReleaseRender(RenderService& service) override;

  AssetRef<PostFxProfile> profile_;
  bool applied_ = false;
};

}  // namespace rc
