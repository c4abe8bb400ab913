/*
 * Turns the panel's active state into the visibility and input settings of the CanvasGroup.
 */
#include "promo/shown_with_panel.h"

#include "platform/ui/canvas.h"

namespace roadcrew {

bool ShownWithPanel::Shown() const {
  return !panel || panel->activeInHierarchy();
}

void ShownWithPanel::LateUpdate() {
  auto* group = GetComponent<rc::CanvasGroup>();
  if (!group) return;
  const bool shown = Shown();
  group->alpha = shown ? 1.0f : 0.0f;
  // Alpha only hides the slots; these two flags also stop them from taking input.
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

void ShownWithPanel::Describe(rc::TypeBuilder<ShownWithPanel>& t) {
  t.Field("panel", &ShownWithPanel::panel);
}
RC_REGISTER_COMPONENT(ShownWithPanel)

}  // namespace roadcrew
