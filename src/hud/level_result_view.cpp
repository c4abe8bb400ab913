/*
 * Copies the finished run's stars and campaign flag from LevelRun onto the panel as it is enabled,
 * so both must be set before then.
 */
#include "hud/level_result_view.h"

#include "core/level_progress.h"

namespace roadcrew {

void LevelResultView::OnEnable() {
  const LevelRun& run = LevelRun::Current();
  if (stars) stars->Show(run.lastStars);
  rc::SetActive(campaignComplete, run.campaignJustCompleted);
}

void LevelResultView::Describe(rc::TypeBuilder<LevelResultView>& t) {
  t.Field("stars", &LevelResultView::stars)
      .Field("campaignComplete", &LevelResultView::campaignComplete);
}
RC_REGISTER_COMPONENT(LevelResultView)

}  // namespace roadcrew
