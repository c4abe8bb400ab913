// The level the game manager built, reported to both analytics services as it starts (core,
// which builds it, does not include this folder).

#include "analytics/firebasecall.h"
#include "analytics/game_analytics.h"
#include "core/game_manager.h"

namespace roadcrew {
namespace {

void ReportLevelStart(int number) {
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "Level" + std::to_string(number));
  if (firebasecall* firebase = firebasecall::Instance()) {
    firebase->Event("StartLevel_" + std::to_string(number));
  }
}

[[maybe_unused]] const bool linked = [] {
  LevelStartCalls::Get().report = &ReportLevelStart;
  return true;
}();

}  // namespace
}  // namespace roadcrew
