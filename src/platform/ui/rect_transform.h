#pragma once
// RectTransform: a widget's rectangle, set beside the object's Transform.
// Anchors (fractions of the parent's rectangle, (0,0) its lower left and
// (1,1) its upper right), pivot (fraction of its own rectangle), anchored
// position (the pivot's offset from the anchors' reference point) and size
// delta (size beyond the anchors' span) are in canvas units with y upwards,
// as a game engine writes them. The Transform's local scale and Z rotation
// apply about the pivot; its position is not used. The service lays every
// rectangle out each frame from its parent's and stores the result here.

#include <glm/glm.hpp>

#include "platform/scene/component_registry.h"
#include "platform/ui/ui_types.h"

namespace rc {

class RectTransform : public Component {
  RC_COMPONENT(RectTransform, Component)

 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};  ///< canvas units
  glm::vec2 sizeDelta{100.0f};       ///< canvas units

  /// Stretches to fill the parent with the given margins (canvas units).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // --- the last layout ------------------------------------------------------
  bool HasLayout() const { return hasLayout_; }
  /// Local rectangle around the pivot, canvas units, y up.
  const UiRect& Rect() const { return rect_; }
  /// Local (canvas units, y up) to screen pixels (origin top-left, y down).
  const glm::mat3& LocalToScreen() const { return toScreen_; }
  glm::vec2 ToScreen(glm::vec2 local) const;
  glm::vec2 ToLocal(glm::vec2 screen) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;
  /// The screen rectangle's bounds (pixels, origin top-left, y down).
  UiRect ScreenBounds() const;
  glm::vec2 ScreenCenter() const { return ToScreen(rect_.Center()); }

  /// Lays this rectangle out inside a parent rectangle (its local space).
  void Layout(const UiRect& parentRect, const glm::mat3& parentToScreen);
  /// Sets the layout directly (a canvas covering the screen).
  void SetLayout(const UiRect& rect, const glm::mat3& toScreen);
  void ClearLayout() { hasLayout_ = false; }

 private:
  UiRect rect_;
  glm::mat3 toScreen_{1.0f};
  glm::mat3 fromScreen_{1.0f};
  bool hasLayout_ = false;
};

/// An affine map: translate, rotate `degrees` counter-clockwise, scale.
glm::mat3 Affine(glm::vec2 translation, float degrees, glm::vec2 scale);

}  // namespace rc
