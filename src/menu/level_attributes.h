#pragma once
// LevelAttributes: what a button of the level grid shows and starts: its number (on unlocked
// levels), the watch-an-ad badge with its caption (on locked ones), the stars earned, and the
// level it starts, written when the grid is built.

#include "core/star_row.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class LevelAttributes : public rc::Behaviour {
  RC_COMPONENT(LevelAttributes, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> watchAdGo;
  rc::Ref<rc::Text> levelNumText;
  rc::Ref<rc::Text> watchAdText;
  int levelNumber = 0;
  rc::Ref<StarRow> stars;  ///< the best stars of the level; hidden on a locked one
};

}  // namespace roadcrew
