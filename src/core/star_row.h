#pragma once
// StarRow: a row of star images that shows how many stars a level earned, the earned ones in
// their own colour and the rest dimmed; the level-complete panel and each button of the level
// grid carry one.

#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class StarRow : public rc::Behaviour {
  RC_COMPONENT(StarRow, rc::Behaviour)
 public:
  std::vector<rc::Ref<rc::UiImage>> stars;  ///< left to right
  rc::Color earnedColor{1.0f, 0.79f, 0.31f, 1.0f};
  rc::Color missedColor{0.25f, 0.29f, 0.38f, 0.85f};

  /// The first `earned` stars lit, the others dimmed.
  void Show(int earned);
  int Shown() const { return shown_; }

 private:
  int shown_ = 0;
};

}  // namespace roadcrew
