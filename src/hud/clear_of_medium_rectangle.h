#pragma once
// ClearOfMediumRectangle: keeps a panel's window clear of the medium-rectangle ad. While the
// ad shows and the window would overlap it, the window moves sideways into the wider part of
// the screen beside the ad, and shrinks where that part is narrower than the window (a 4:3
// screen leaves less room than a 16:9 one); once the ad goes the window is back where its
// content lays it out.

#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace rc {
class AdOverlay;
}

namespace roadcrew {

/// Where a window goes to stay clear of an ad: moved `shift` across and scaled by `scale`
/// about its middle.
struct ClearPlacement {
  float shift = 0.0f;
  float scale = 1.0f;
};

/// `window`, `cover` (the ad) and `area` (the screen) in one set of canvas units; `gap` is
/// kept free between the window and the ad and the screen's edge.
ClearPlacement PlaceClearOf(const rc::UiRect& window, const rc::UiRect& cover,
                            const rc::UiRect& area, float gap);

class ClearOfMediumRectangle : public rc::Behaviour {
  RC_COMPONENT(ClearOfMediumRectangle, rc::Behaviour)
 public:
  float gap = 24.0f;  ///< canvas units

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Apply(const ClearPlacement& placement);
  const rc::RectTransform* ShownAd();

  glm::vec2 laidOut_{0.0f};  // the window's own anchored position
  rc::Ref<rc::AdOverlay> overlay_;
};

}  // namespace roadcrew
