// The fuel A/B switch across launches of the game on one store: pending on a first launch
// until the remote answer arrives, then received and kept, then fixed on every later launch
// without asking again; a forced local value overrides all three; answers other than "0" and
// "1" keep the stored switch. The remote answer is a real remote-config file read by an
// analytics service of the test's own.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "analytics/ab_test_controller.h"
#include "analytics/analytics_link.h"
#include "platform/analytics/analytics_service.h"
#include "platform/store/prefs.h"
#include "support/game_fixture.h"

namespace roadcrew::test {
namespace {

class ABTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    folder_ = dataFolder_.string() + "-ab";
    std::filesystem::create_directories(folder_);
    ABTestController::useFuel = 0;
  }
  void TearDown() override {
    GameTest::TearDown();
    AnalyticsLink::Bind(nullptr);
    analytics_.reset();
    std::filesystem::remove_all(folder_);
    ABTestController::useFuel = 0;
  }

  /// Starts a launch whose remote config will answer `remote` (a JSON object's text), with the
  /// controller in a boot scene, and runs its first frame.
  void Launch(const std::string& remote, bool isTestingFuel = false, int testingFuelValue = 0) {
    std::ofstream(folder_ / "remote.json") << remote;
    rc::AnalyticsSettings settings;
    settings.remote_config.file = folder_ / "remote.json";
    settings.remote_config.wait_for_file = true;
    std::filesystem::create_directories(folder_ / "queues");
    AnalyticsLink::Bind(nullptr);
    analytics_ = std::make_unique<rc::AnalyticsService>(folder_ / "queues", settings, nullptr);
    AnalyticsLink::Bind(analytics_.get());
    boot_ = &world().CreateScene("boot", 0);
    world().SetActiveScene(*boot_);
    rc::GameObject* go = world().CreateGameObject("ABTest");
    auto* controller = go->AddComponent<ABTestController>();
    controller->isTestingFuel = isTestingFuel;
    controller->testingFuelValue = testingFuelValue;
    Frames(1);
  }
  /// The remote answer reaches the game (the analytics service polls once a frame).
  void Deliver() { analytics_->Config().Poll(); }
  /// Quits and starts the game again on the same store.
  void Relaunch(const std::string& remote) {
    auto store = StopGame();
    AnalyticsLink::Bind(nullptr);
    analytics_.reset();
    ABTestController::useFuel = 0;
    StartGame(std::move(store));
    Launch(remote);
  }
  std::optional<int> Stored(const char* key) {
    if (!rc::Prefs::HasKey(key)) return std::nullopt;
    return static_cast<int>(rc::Prefs::GetInt(key));
  }

  std::filesystem::path folder_;
  std::unique_ptr<rc::AnalyticsService> analytics_;
  rc::Scene* boot_ = nullptr;
};

TEST_F(ABTest, PendingThenReceivedThenFixedAcrossLaunches) {
  Launch(R"({"UseFuel": "1"})");
  EXPECT_EQ(ABTestController::useFuel, 0) << "pending: fuel is off until the answer comes";
  EXPECT_EQ(Stored(ABTestController::kAnswerReceived), std::nullopt);
  Deliver();
  EXPECT_EQ(ABTestController::useFuel, 1) << "received: applies in the running game";
  EXPECT_EQ(Stored(ABTestController::kAnswerReceived), 1);
  EXPECT_EQ(Stored(ABTestController::kUseFuelPrefs), 1);

  Relaunch(R"({"UseFuel": "0"})");
  EXPECT_EQ(ABTestController::useFuel, 1) << "fixed: the stored answer, before the first frame";
  Deliver();
  EXPECT_EQ(ABTestController::useFuel, 1) << "a later launch never asks again";
  EXPECT_EQ(Stored(ABTestController::kUseFuelPrefs), 1);
}

TEST_F(ABTest, TheAnswerArrivingAfterTheBootSceneHasGoneStillApplies) {
  Launch(R"({"UseFuel": "1"})");
  world().UnloadScene(*boot_);
  Frames(1);
  Deliver();
  EXPECT_EQ(ABTestController::useFuel, 1);
}

TEST_F(ABTest, AForcedLocalValueOverridesEveryState) {
  store().SetInt(ABTestController::kAnswerReceived, 1);
  store().SetInt(ABTestController::kUseFuelPrefs, 0);
  Launch(R"({"UseFuel": "0"})", /*isTestingFuel=*/true, /*testingFuelValue=*/1);
  EXPECT_EQ(ABTestController::useFuel, 1);
  EXPECT_EQ(Stored(ABTestController::kUseFuelPrefs), 1);
  Deliver();
  EXPECT_EQ(ABTestController::useFuel, 1) << "a forced value does not listen to the remote";
}

struct AnswerCase {
  const char* remote;
  std::optional<int> storedBefore;  // "useFuelPrefs" before the launch
  int expected;
};

class ABTestAnswers : public ABTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ABTestAnswers, OnlyZeroAndOneChangeTheStoredSwitch) {
  const AnswerCase& c = GetParam();
  if (c.storedBefore) store().SetInt(ABTestController::kUseFuelPrefs, *c.storedBefore);
  Launch(c.remote);
  Deliver();
  EXPECT_EQ(ABTestController::useFuel, c.expected);
  EXPECT_EQ(Stored(ABTestController::kUseFuelPrefs).value_or(0), c.expected);
  EXPECT_EQ(Stored(ABTestController::kAnswerReceived), 1) << "the answer counts as received";
}

INSTANTIATE_TEST_SUITE_P(Answers, ABTestAnswers,
                         ::testing::Values(AnswerCase{R"({"UseFuel": "1"})", std::nullopt, 1},
                                           AnswerCase{R"({"UseFuel": "0"})", 1, 0},
                                           AnswerCase{R"({"UseFuel": "2"})", std::nullopt, 0},
                                           AnswerCase{R"({"UseFuel": "2"})", 1, 1},
                                           AnswerCase{R"({"UseFuel": "yes"})", 1, 1},
                                           AnswerCase{R"({"UseFuel": ""})", 1, 1},
                                           AnswerCase{R"({"Other": "1"})", 1, 0}));

}  // namespace
}  // namespace roadcrew::test
