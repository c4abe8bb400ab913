/*
 * Colours a row of images by a score and remembers that score as given, even beyond the row's
 * length.
 */
#include "core/star_row.h"

namespace roadcrew {

void StarRow::Show(int earned) {
  shown_ = earned;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // With `earned` 2 and three stars, indexes 0 and 1 are lit and 2 is dimmed; empty slots are
    // skipped.
    if (stars[i]) stars[i]->color = static_cast<int>(i) < earned ? earnedColor : missedColor;
  }
}

void StarRow::Describe(rc::TypeBuilder<StarRow>& t) {
  t.Field("stars", &StarRow::stars)
      .Field("earnedColor", &StarRow::earnedColor)
      .Field("missedColor", &StarRow::missedColor);
}
RC_REGISTER_COMPONENT(StarRow)

}  // namespace roadcrew
