/*
 * Binds a level button's fields to string names and registers the component, which holds data and
 * runs no logic of its own.
 */
#include "menu/level_attributes.h"

namespace roadcrew {

void LevelAttributes::Describe(rc::TypeBuilder<LevelAttributes>& t) {
  t.Field("watchAdGo", &LevelAttributes::watchAdGo)
      .Field("levelNumText", &LevelAttributes::levelNumText)
      .Field("watchAdText", &LevelAttributes::watchAdText)
      .Field("levelNumber", &LevelAttributes::levelNumber)
      .Field("stars", &LevelAttributes::stars);
}
RC_REGISTER_COMPONENT(LevelAttributes)

}  // namespace roadcrew
