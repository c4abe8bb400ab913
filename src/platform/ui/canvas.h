#pragma once
// Canvas: the root of a tree of widgets drawn over the 3D scene in screen
// space, in `sortingOrder` (higher on top). A Canvas nested in another lays
// out inside its parent and, with `overrideSorting`, draws in its own order.
// CanvasScaler: how canvas units map to screen pixels; with
// ScaleWithScreenSize a layout made for `referenceResolution` holds on any
// window, blending between matching the width (0) and the height (1).
// CanvasGroup: alpha, interactable and raycast blocking over a whole subtree
// (fades of panels). RectMask2D: clips its subtree to its rectangle.

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component_registry.h"

namespace rc {

enum class RenderMode { ScreenSpaceOverlay };
template <>
struct EnumNames<RenderMode> {
  static constexpr std::pair<const char*, RenderMode> values[] = {
      {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}};
};

class Canvas : public Behaviour {
  RC_COMPONENT(Canvas, Behaviour)

 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  /// A nested canvas draws in its own sorting order instead of its parent's.
  bool overrideSorting = false;

  /// Screen pixels per canvas unit, as of the last layout.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  bool IsRootCanvas() const;

  /// Every canvas that is awake, in the order they woke (hierarchy order for a
  /// scene's own canvases), so the interface never searches the whole world.
  static const std::vector<Canvas*>& AwakeCanvases() { return awake_; }
  void Awake() override;
  void OnDestroy() override;

 private:
  float scaleFactor_ = 1.0f;
  static inline std::vector<Canvas*> awake_;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
template <>
struct EnumNames<ScaleMode> {
  static constexpr std::pair<const char*, ScaleMode> values[] = {
      {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
      {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
};

class CanvasScaler : public Behaviour {
  RC_COMPONENT(CanvasScaler, Behaviour)

 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;                         ///< ConstantPixelSize: pixels per unit
  glm::vec2 referenceResolution{1920.0f, 1080.0f};  ///< canvas units
  float matchWidthOrHeight = 0.5f;                  ///< 0 width .. 1 height

  /// Pixels per canvas unit on a screen of `screen` pixels.
  float ComputeScale(glm::vec2 screen) const;
};

class CanvasGroup : public Behaviour {
  RC_COMPONENT(CanvasGroup, Behaviour)

 public:
  float alpha = 1.0f;  ///< 0..1, multiplies every graphic below
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Starts the subtree afresh instead of combining with groups above.
  bool ignoreParentGroups = false;
};

class RectMask2D : public Behaviour {
  RC_COMPONENT(RectMask2D, Behaviour)
};

/// False when a CanvasGroup above `object` (or on it) turns interaction off.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace rc
