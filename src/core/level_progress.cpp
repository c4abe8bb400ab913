/*
 * Reads and writes campaign progress in the store, and keeps the state of the current run in one
 * shared LevelRun. Stored numbers are clamped when read for display, so a value out of range can't
 * reach the caller.
 */
#include "core/level_progress.h"

#include <algorithm>

#include "core/static_variables.h"
#include "platform/store/prefs.h"
#include "platform/time/clock.h"

namespace roadcrew {

int LevelProgress::Stars(const std::string& levelName) {
  return std::clamp(rc::Prefs::GetInt(StarsKey(levelName)), 0, kMaxStars);
}

int LevelProgress::RecordStars(const std::string& levelName, int stars) {
  const int best = Stars(levelName);
  if (stars <= best) return best;
  rc::Prefs::SetInt(StarsKey(levelName), std::min(stars, kMaxStars));
  return std::min(stars, kMaxStars);
}

int LevelProgress::UnlockedOnGrid(int last) {
  const int reached = std::max(rc::Prefs::GetInt(highestLevelReached),
                               rc::Prefs::GetInt(StaticVariables::numOfUnlockedLevels));
  // With `last` at 0 the upper bound becomes 1, as std::clamp needs bounds in order.
  return std::clamp(reached, 1, std::max(last, 1));
}

// `last` must be at least 1 for the clamp. Completing 7 of 10 reaches 8; completing 10 stays at
// 10.
bool LevelProgress::NoteCompletion(int played, int last) {
  const int reached = std::min(played + 1, last);
  const int before = rc::Prefs::GetInt(highestLevelReached);
  const int unlocked = rc::Prefs::GetInt(StaticVariables::numOfUnlockedLevels);
  rc::Prefs::SetInt(highestLevelReached,
                    std::clamp(std::max({before, reached, unlocked}), 1, last));
  if (played < last || rc::Prefs::GetInt(campaignCompleteShown) == 1) return false;
  rc::Prefs::SetInt(campaignCompleteShown, 1);
  return true;
}

// A run of 80 s against a par of 90 with one knock earns 2.
int LevelProgress::StarsFor(double seconds, float parSeconds, bool clean) {
  const bool inTime = parSeconds <= 0.0f || seconds <= parSeconds;
  return 1 + (inTime ? 1 : 0) + (clean ? 1 : 0);
}

LevelRun& LevelRun::Current() {
  static LevelRun run;
  return run;
}

void LevelRun::Begin(int number, const std::string& levelName) {
  // Must be read before `level` is overwritten: a pending restart counts only if the same level is
  // built again.
  const bool again = restartPending_ && number == level;
  level = number;
  name = levelName;
  startTime = rc::Time::time();
  knocks = 0;
  setBacks = 0;
  restarted = again;
  restartPending_ = false;
  lastStars = 0;
  campaignJustCompleted = false;
}

void LevelRun::StartDriving() {
  // Replaces the time set by Begin, so the wait before driving is not counted.
  startTime = rc::Time::time();
}

}  // namespace roadcrew
