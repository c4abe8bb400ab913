/*
 * Computes how canvas units map to pixels, answers hierarchy questions about canvases and groups,
 * and registers the fields content can set. Awake and OnDestroy keep a static list of canvases in
 * step with their lifetimes. That list holds raw pointers, so an entry has to leave it before its
 * canvas is gone.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace rc {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting);
}
RC_REGISTER_COMPONENT(Canvas)

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}
RC_REGISTER_COMPONENT(CanvasScaler)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
RC_REGISTER_COMPONENT(CanvasGroup)

void RectMask2D::Describe(TypeBuilder<RectMask2D>&) {}
RC_REGISTER_COMPONENT(RectMask2D)

void Canvas::Awake() { awake_.push_back(this); }

void Canvas::OnDestroy() { std::erase(awake_, this); }

bool Canvas::IsRootCanvas() const {
  // Starting at the parent keeps this canvas out of its own search.
  const Transform* parent = transform().Parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

float CanvasScaler::ComputeScale(glm::vec2 screen) const {
  // The floor keeps a zero or negative factor from producing a scale that is not positive.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-3f);
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  // Blending in log space makes a window twice as wide and half as tall
  // come out at scale 1 with an even match, as it should.
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // For a 2560x1080 screen, a 1920x1080 reference and match 0.5, the logs are about 0.415 and 0,
  // so the scale is 2^0.2075, about 1.155.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool GroupsAllowInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      // Tested before ignoreParentGroups, so a group that blocks interaction does so even when it
      // also cuts off the groups above.
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace rc
