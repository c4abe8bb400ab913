/*
 * Scales a window evenly in x and y against its parent's rectangle, and leaves the scale alone
 * until both have a layout.
 */
#include "hud/fit_on_screen.h"

#include <algorithm>

namespace roadcrew {

float FitScale(glm::vec2 window, glm::vec2 area, float margin) {
  const glm::vec2 room = glm::max(area - glm::vec2(2.0f * margin), glm::vec2(0.0f));
  // At least 1 on each side, so an empty window never divides by zero.
  const glm::vec2 size = glm::max(window, glm::vec2(1.0f));
  // With a margin of 24, a 1200 by 600 window in a 1024 by 768 area has 976 by 720 of room: the
  // smallest of 1, 0.81 and 1.2 is 0.81.
  return std::min({1.0f, room.x / size.x, room.y / size.y});
}

void FitOnScreen::Describe(rc::TypeBuilder<FitOnScreen>& t) {
  t.Field("margin", &FitOnScreen::margin);
}
RC_REGISTER_COMPONENT(FitOnScreen)

// Worked out each frame from the canvas's size, so a resized window gets a new scale.
void FitOnScreen::LateUpdate() {
  const auto* window = GetComponent<rc::RectTransform>();
  const rc::Transform* parent = transform().Parent();
  const auto* frame = parent ? parent->gameObject().GetComponent<rc::RectTransform>() : nullptr;
  if (!window || !window->HasLayout() || !frame || !frame->HasLayout()) return;
  const float scale = FitScale(window->Rect().Size(), frame->Rect().Size(), margin);
  transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

}  // namespace roadcrew
