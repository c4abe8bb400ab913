#pragma once
// SkyLook: the scene's sky, ambient light and fog. It applies a sky preset
// from content/render/skies/ ("city", "desert", "offroad") when it becomes
// active or its preset changes, then its own refinements (fog density,
// ambient intensity). The render service offers the same choice to code that
// has no component at hand (RenderService::SetSkyPreset).

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/render_component.h"

namespace rc {

struct SkyPreset;

class SkyLook final : public RenderComponent {
  RC_COMPONENT(SkyLook, RenderComponent)

 public:
  const std::string& preset() const { return preset_.Name(); }
  /// False (with `error`) for an unknown or unreadable preset; nothing changes then.
  bool SetPreset(const std::string& name, std::string* error = nullptr);
  /// Fraction of light lost per metre of distance fog; unset keeps the preset's.
  void SetFogDensity(float perMetre);
  void SetAmbientIntensity(float intensity);

 private:
  void SyncRender(RenderService& service) override;
  void ReleaseRender(RenderService&) override {}

  AssetRef<SkyPreset> preset_;
  std::optional<float> fogDensity_;
  std::optional<float> ambientIntensity_;
  std::uint64_t applied_ = 0;
};

}  // namespace rc
