#pragma once
// Light: the scene's sun, a directional light shining along its object's
// forward axis (+z), with colour, intensity and shadows. The game switches
// the sun off by disabling the component or deactivating its object; with
// no enabled Light in the scene there is no sun, only ambient light. When
// several are enabled, the first to show stays the sun until it goes out.

#include <glm/glm.hpp>

#include "platform/render/render_component.h"

namespace rc {

class Light final : public RenderComponent {
  RC_COMPONENT(Light, RenderComponent)

 public:
  glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};  ///< sRGB
  float intensity = 1.0f;                    ///< multiplier on color
  bool shadows = true;

  /// Whether this light is the sun the last frame was lit by.
  bool IsSun() const;

 private:
  void SyncRender(RenderService& service) override;
  void ReleaseRender(RenderService& service) override;
};

}  // namespace rc
