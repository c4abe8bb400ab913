// A mission's end as the interface shows it: completion and failure, the
// level keys, the outcome panels and their counters, and the ways out of the
// level (Next, Replay, level-complete Replay, Home) through a real reload.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "analytics/firebasecall.h"
#include "core/car_components.h"
#include "core/game_manager.h"
#include "core/star_row.h"
#include "core/static_variables.h"
#include "hud/gameplay_ui_controller.h"
#include "hud/hud_fixture.h"
#include "missions/mission_collider.h"
#include "platform/ui/graphic.h"
#include "platform/vehicle/driving_camera.h"

namespace roadcrew {
namespace {

using S = StaticVariables;
using ::testing::Contains;

/// The test content's level list has five playable levels.
constexpr int kLastLevel = 5;

class HudOutcome : public test::HudTest {
 protected:
  /// The Firebase forwarder lives from the boot scene on; here it is made by
  /// hand once a scene is loaded, and waits for its dependency check.
  void StartFirebase() {
    if (firebase_) return;
    rc::GameObject* go = world().CreateGameObject("Firebase");
    firebase_ = go->AddComponent<firebasecall>();
    // The check runs on a thread of its own; a loaded machine may take seconds to run it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!firebase_->firebaseInitialized && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(firebase_->firebaseInitialized);
  }

  /// Drives level `level` of the direct flow, past the menu and Play.
  void DriveLevel(int level, int current = -1) {
    SetPref(S::directGameplay, 1);
    SetPref(S::numOfUnlockedLevels, level);
    SetPref(S::currentLevelPrefs, current < 0 ? level : current);
    SetPref(S::comingFromSpash, 1);
    SetPref(S::privacyPolicyShown, 1);
    LoadGameplay();
    StartFirebase();
    RunFor(3.2);
    Click("HUD/MainMenu/PlayButton");
    RunFor(1.0);
  }
  void Complete() { MissionCollider::OnMissionCompleted.Raise(); }
  /// The player's objective banner, shown since the level started.
  bool ObjectiveShown() {
    auto* record = GameManager::Instance()->player->GetComponent<CarComponents>();
    return record->objectivePopup && record->objectivePopup->activeInHierarchy();
  }
  void Fail() { MissionCollider::OnMissionFailed.Raise(); }
  int Counter(const char* path) { return std::stoi(TextOf(path)); }

  rc::Ref<firebasecall> firebase_;
};

constexpr const char* kComplete = "HUD/LevelCompletePanel";
constexpr const char* kFailed = "HUD/LevelFailedPanel";
constexpr const char* kReward = "HUD/LevelCompletePanel/Window/Reward/Value";
constexpr const char* kCoins = "HUD/LevelCompletePanel/Window/Coins/Value";
constexpr const char* kTopBarCoins = "HUD/TopBar/Coins/Amount";

TEST_F(HudOutcome, CompletionReportsTheLevelAndAdvancesBothKeysWithTheWrap) {
  struct Row {
    int unlocked, current, nextUnlocked, nextCurrent;
  };
  // Each key steps on by itself and wraps from 5 to 1: unlocked 2 with current 5 becomes 3 and 1,
  // while 5 with 2 becomes 1 and 3.
  const Row rows[] = {
      {3, 3, 4, 4}, {kLastLevel, kLastLevel, 1, 1}, {2, kLastLevel, 3, 1}, {kLastLevel, 2, 1, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "unlocked " << r.unlocked << ", current " << r.current);
    DriveLevel(r.unlocked, r.current);
    Complete();
    // No frame runs after Complete, so both keys must be written while the event is being raised.
    EXPECT_EQ(Pref(S::numOfUnlockedLevels), r.nextUnlocked);
    EXPECT_EQ(Pref(S::currentLevelPrefs), r.nextCurrent);
    // Analytics name the unlocked level as it was before the advance, not the current one: the
    // third row reports Level2 although current is 5.
    const std::string n = std::to_string(r.unlocked);
    EXPECT_THAT(AnalyticsEvents(),
                Contains("gameanalytics progression status=Complete progression01=Level" + n));
    EXPECT_THAT(AnalyticsEvents(), Contains("firebase CompleteLevel_" + n));
  }
}

// Sees the level keys as they stand each time analytics hears of a completion.
class CompletionWitness : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit CompletionWitness(rc::Store& store) : store_(store) {}
  std::vector<std::pair<int, std::size_t>> seen;  // numOfUnlockedLevels, changes not on disk

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::string_view text(msg.payload.data(), msg.payload.size());
    if (text.find("progression Complete") == std::string_view::npos &&
        text.find("CompleteLevel_") == std::string_view::npos) {
      return;
    }
    seen.emplace_back(static_cast<int>(store_.GetInt(S::numOfUnlockedLevels)),
                      store_.UnwrittenCount());
  }
  void flush_() override {}

 private:
  rc::Store& store_;
};

TEST_F(HudOutcome, TheProgressIsWrittenBeforeAnalyticsHearsOfTheCompletion) {
  DriveLevel(3);
  auto witness = std::make_shared<CompletionWitness>(store());
  spdlog::default_logger()->sinks().push_back(witness);
  Complete();
  std::erase(spdlog::default_logger()->sinks(), witness);
  ASSERT_EQ(witness->seen.size(), 2u) << "the GameAnalytics and the Firebase event";
  for (const auto& [level, unwritten] : witness->seen) {
    EXPECT_EQ(level, 4);
    EXPECT_EQ(unwritten, 0u) << "committed, not only set";
  }
  EXPECT_THAT(AnalyticsEvents(), Contains("firebase CompleteLevel_3"));
}

TEST_F(HudOutcome, TheCelebrationLeadsToTheLevelCompletePanelAfterThreeAndAHalfSeconds) {
  SetPref(S::numOfCoins, 4000);
  DriveLevel(2);
  rc::GameObject* siren = world().Find("TestCar/Siren");
  ASSERT_NE(siren, nullptr);
  int completions = 0;
  GameplayUIController::OnMissionComplete.Add(this, [&completions] { ++completions; });
  ASSERT_TRUE(ObjectiveShown());
  Complete();
  GameplayUIController::OnMissionComplete.RemoveAll(this);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(siren->activeSelf()) << "the vehicle's own sound stops";
  Frames(1);
  EXPECT_FALSE(Shown("HUD/DriveCanvas"));
  EXPECT_FALSE(ObjectiveShown()) << "no banner behind the panels' titles";

  RunFor(1.05);
  ASSERT_TRUE(Shown("HUD/CompletionSticker"));
  EXPECT_TRUE(Shown("HUD/ParticlesCanvas"));
  auto* word = world().Find("HUD/CompletionSticker/Word")->GetComponent<rc::UiImage>();
  const std::vector<std::string> words = {"hud/word_great", "hud/word_awesome",
                                          "hud/word_excellent"};
  EXPECT_THAT(words, Contains(word->sprite.Name()));
  EXPECT_EQ(word->rectTransform()->sizeDelta, word->sprite->Size()) << "shown at its own size";

  RunFor(2.3);  // 3.35 s after completion
  EXPECT_FALSE(Shown(kComplete));
  RunFor(0.2);
  EXPECT_TRUE(Shown(kComplete));
  EXPECT_TRUE(Shown("HUD/LevelCompletePanel/Window/NextButton"));

  RunFor(2.1);  // the counters start 2 s after the panel
  const int rewardEarly = Counter(kReward);
  EXPECT_GT(rewardEarly, 0);
  const int credited = Pref(S::numOfCoins) - 4000;
  EXPECT_GE(credited, 1101) << "the reward is stored as its count starts";
  EXPECT_LE(credited, 1699);
  RunFor(0.4);  // the reward's count is done; the coin line's runs
  EXPECT_EQ(Counter(kReward), credited);
  EXPECT_GE(Counter(kCoins), 4000) << "the coin line counts from the balance before";
  EXPECT_LT(Counter(kCoins), 4000 + credited);
  RunFor(2.0);
  EXPECT_EQ(Counter(kCoins), 4000 + credited);
  EXPECT_EQ(Counter(kTopBarCoins), 4000 + credited) << "the top bar's balance with it";
  EXPECT_EQ(Pref(S::numOfCoins), 4000 + credited);
}

TEST_F(HudOutcome, ADoubleOnTheLevelCompletePanelDoublesTheBalanceAndTheTopBarShowsIt) {
  SetPref(S::numOfCoins, 4000);
  DriveLevel(2);
  Complete();
  RunFor(10.0);  // the panel and both counts
  const int balance = Pref(S::numOfCoins);
  ASSERT_GT(balance, 4000);
  GameplayUIController::Instance()->DoubleScore();
  EXPECT_EQ(Pref(S::numOfCoins), 2 * balance);
  RunFor(6.0);
  EXPECT_EQ(Counter(kCoins), 2 * balance);
  EXPECT_EQ(Counter(kTopBarCoins), 2 * balance);
}

TEST_F(HudOutcome, FailureShowsItsPanelTwoSecondsLaterAndReleasesTheCamera) {
  DriveLevel(3);
  Fail();
  Frames(1);
  EXPECT_FALSE(Shown("HUD/DriveCanvas"));
  EXPECT_FALSE(ObjectiveShown());
  auto* camera = world().Find("World/Cameras/DriveCamera")->GetComponent<rc::DrivingCamera>();
  EXPECT_EQ(camera->Target(), nullptr);
  RunFor(1.9);
  EXPECT_FALSE(Shown(kFailed));
  RunFor(0.2);
  EXPECT_TRUE(Shown(kFailed));
  EXPECT_EQ(Pref(S::numOfUnlockedLevels), 3) << "a failure keeps the level";
  EXPECT_THAT(AnalyticsEvents(),
              Contains("gameanalytics progression status=Fail progression01=Level3"));
  EXPECT_THAT(AnalyticsEvents(), Contains("firebase FailLevel_3"));
}

TEST_F(HudOutcome, AFailureWhilePausedWaitsForTheGameToGoOn) {
  DriveLevel(3);
  Click("HUD/DriveCanvas/PauseButton");
  Fail();
  // Three seconds would be enough for the two-second delay if it ran during the pause. After
  // Resume the test allows 2.1 s, the whole delay again.
  RunFor(3.0);
  EXPECT_FALSE(Shown(kFailed));
  Click("HUD/PauseSettingsPanel/PauseButtons/ResumeButton");
  RunFor(2.1);
  EXPECT_TRUE(Shown(kFailed));
}

// The ways out of a level, each through a real reload of the scene.
TEST_F(HudOutcome, EveryWayOutReloadsTheSceneOnTheLevelTheStoreNames) {
  struct Way {
    const char* name;
    int level;
    bool complete;  // completed, else failed
    const char* button;
    int builtLevel;  // "numOfUnlockedLevels" when the scene reloads
    bool opensOnMenu;
  };
  // Completion has already advanced the key when the button is clicked. Next and Home keep that (2
  // becomes 3, 5 wraps to 1), and Replay puts the completed level back (2 to 3 to 2, 5 to 1 to 5).
  // A failure never moved it, so both of its buttons reload level 4.
  const Way ways[] = {
      {"Next", 2, true, "HUD/LevelCompletePanel/Window/NextButton", 3, false},
      {"Next after the last level", kLastLevel, true, "HUD/LevelCompletePanel/Window/NextButton", 1,
       false},
      {"level-complete Replay", 2, true, "HUD/LevelCompletePanel/Window/ReplayButton", 2, false},
      {"level-complete Replay of the last level", kLastLevel, true,
       "HUD/LevelCompletePanel/Window/ReplayButton", kLastLevel, false},
      {"level-complete Home", 4, true, "HUD/LevelCompletePanel/Window/HomeButton", 5, true},
      {"level-failed Replay", 4, false, "HUD/LevelFailedPanel/Window/ReplayButton", 4, false},
      {"level-failed Home", 4, false, "HUD/LevelFailedPanel/Window/HomeButton", 4, true},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    DriveLevel(w.level);
    w.complete ? Complete() : Fail();
    // Just past each panel's delay, 3.5 s after completion and 2 s after failure, so that the
    // button is there to click.
    RunFor(w.complete ? 3.6 : 2.1);
    Click(w.button);
    EXPECT_TRUE(Shown("HUD/LoadingScreen"));
    ASSERT_TRUE(RunUntilSceneLoaded());
    EXPECT_EQ(Pref(S::numOfUnlockedLevels), w.builtLevel);
    // This key carries the choice of opening across the reload: Home leaves 1 for the menu, while
    // Next and Replay leave 0 for driving at once.
    EXPECT_EQ(Pref(S::comingFromSpash), w.opensOnMenu ? 1 : 0);
    Frames(1);
    EXPECT_FALSE(Shown("HUD/LoadingScreen"));
    EXPECT_EQ(Shown("HUD/InitLoading"), w.opensOnMenu);
    EXPECT_EQ(Shown("HUD/InitLoadingSecond"), !w.opensOnMenu);
    RunFor(3.2);
    EXPECT_EQ(Shown("HUD/MainMenu"), w.opensOnMenu);
    EXPECT_THAT(AnalyticsEvents(),
                Contains("gameanalytics progression status=Start progression01=Level" +
                         std::to_string(w.builtLevel)));
  }
}

// A clean run in the test level (it has no par time) earns three stars; a run after Replay on
// the level-failed panel is a restart and earns two, and the best of the level is kept.
TEST_F(HudOutcome, TheRunsStarsShowOnTheCompletePanelAndTheBestIsKept) {
  const auto shownStars = [&] {
    return world().Find("HUD/LevelCompletePanel/Window/Stars")->GetComponent<StarRow>()->Shown();
  };
  DriveLevel(2);
  Complete();
  RunFor(3.6);
  ASSERT_TRUE(Shown(kComplete));
  EXPECT_EQ(shownStars(), 3);
  EXPECT_EQ(Pref("levelStars_Level"), 3);

  DriveLevel(2);
  Fail();
  RunFor(2.1);
  Click("HUD/LevelFailedPanel/Window/ReplayButton");
  ASSERT_TRUE(RunUntilSceneLoaded());
  RunFor(4.5);
  Complete();
  RunFor(3.6);
  ASSERT_TRUE(Shown(kComplete));
  EXPECT_EQ(shownStars(), 2);
  EXPECT_EQ(Pref("levelStars_Level"), 3);
  EXPECT_FALSE(Shown("HUD/LevelCompletePanel/Window/CampaignComplete"));
}

TEST_F(HudOutcome, TheReloadWaitsOneSecondBehindTheLoadingScreen) {
  DriveLevel(2);
  Fail();
  RunFor(2.1);
  Click("HUD/LevelFailedPanel/Window/ReplayButton");
  // Counted after the click, so the check below fails if the click itself or the 0.9 s after it
  // loads the scene. The load must then come within another half second.
  const int before = SceneLoads();
  RunFor(0.9);
  EXPECT_EQ(SceneLoads(), before);
  EXPECT_TRUE(Shown("HUD/LoadingScreen"));
  EXPECT_TRUE(RunUntilSceneLoaded(0.5));
}

}  // namespace
}  // namespace roadcrew
