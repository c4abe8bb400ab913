#pragma once
// LevelProgress: what the player has achieved across the campaign, kept in the store beside
// the two level keys the flows read. "highestLevelReached" is the furthest level ever
// unlocked: the level keys wrap to 1 after the last level, the level grid unlocks by this one,
// so finishing the campaign never locks a level again. Each level keeps its best stars under
// its name ("levelStars_Warehouse"), so they stay with the level when the campaign is reordered.
//
// LevelRun: the run of the level being played, for its stars: when driving began, and whether
// the player knocked a prop over, was set back at a checkpoint or restarted the level.

#include <string>

namespace roadcrew {

struct LevelProgress {
  static constexpr const char* highestLevelReached = "highestLevelReached";
  static constexpr const char* campaignCompleteShown = "campaignCompleteShown";
  static constexpr int kMaxStars = 3;

  static std::string StarsKey(const std::string& levelName) { return "levelStars_" + levelName; }
  /// The best stars earned on the level, 0 when it was never completed.
  static int Stars(const std::string& levelName);
  /// Keeps `stars` when they beat the best so far; returns the best.
  static int RecordStars(const std::string& levelName, int stars);
  /// The levels 1..n the level grid shows unlocked, n within 1..last.
  static int UnlockedOnGrid(int last);
  /// After a completion of level `played` of `last`: the furthest level reached moves on,
  /// to `last` when the last level is done. Returns whether the campaign was completed now
  /// for the first time (the "campaign complete" panel shows once).
  static bool NoteCompletion(int played, int last);

  /// One star for the completion, one within the par time (a level without one gives it),
  /// one for a clean run: no knock-over, no set-back, no restart.
  static int StarsFor(double seconds, float parSeconds, bool clean);
};

struct LevelRun {
  int level = 0;
  std::string name;
  double startTime = 0.0;  ///< scaled seconds when driving began
  int knocks = 0;
  int setBacks = 0;
  bool restarted = false;
  int lastStars = 0;                   ///< earned by the last completion
  bool campaignJustCompleted = false;  ///< the last completion finished the campaign

  static LevelRun& Current();
  /// A level is built: a new run, marked restarted when the player asked to play it again.
  void Begin(int number, const std::string& levelName);
  /// The player starts driving (Play on the in-game menu).
  void StartDriving();
  /// The player restarts the level being played (Replay on the pause or failure panel).
  void Restart() { restartPending_ = true; }
  bool Clean() const { return knocks == 0 && setBacks == 0 && !restarted; }

 private:
  bool restartPending_ = false;
};

}  // namespace roadcrew
