// Every built level of allLevels played by the autopilot from the boot scene
// to the level-complete panel, in process, headless, over the real content,
// with the game's own services and the scenario runner in the frame as the
// program has them; and the scenario scripts of this folder.

#include <gtest/gtest.h>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <mutex>

#include "core/game_manager.h"
#include "levels/autopilot_route.h"
#include "platform/audio/audio_service.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_service.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_service.h"
#include "support/game_fixture.h"

namespace roadcrew::test {
namespace {

// Counts log messages for the scenario and the tests. The spdlog base class holds its mutex around
// `sink_it_`, so messages logged from several threads do not lose counts.
class ErrorCount : public spdlog::sinks::base_sink<std::mutex> {
 public:
  int errors = 0;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // Levels are ordered by severity, so critical messages count too and warnings do not.
    if (msg.level >= spdlog::level::err) ++errors;
  }
  void flush_() override {}
};

class AutopilotLevels : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Added after the game has started, so only errors logged from then on are counted.
    sink_ = std::make_shared<ErrorCount>();
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  void TearDown() override {
    // The engine holds a plain pointer to the scenario, so it is taken out of the engine before it
    // is destroyed, and both happen before StopGame destroys the engine.
    if (scenario_) engine().RemoveService(scenario_.get());
    scenario_.reset();
    StopGame();
    auto& sinks = spdlog::default_logger()->sinks();
    // The default logger is shared by the whole process; a sink left in it would go on receiving
    // the messages of later tests.
    std::erase(sinks, sink_);
  }

  /// Runs the given scenario (the autopilot when `script` is empty) on level `n`.
  rc::ScenarioResult Play(int n, const std::optional<std::filesystem::path>& script = std::nullopt,
                          double maxSeconds = 400.0) {
    store().SetInt("numOfUnlockedLevels", n);
    store().SetInt("currentLevelPrefs", n);
    std::string error;
    scenario_ = MakePlaythrough(
        !script, script, [this] { return sink_->errors; }, error);
    EXPECT_TRUE(scenario_) << error;
    // An explicit return, because gtest's ASSERT macros cannot be used in a function that returns
    // a value.
    if (!scenario_) return {};
    // Registered before the boot scene loads, so the scenario is in the frame from the first one
    // on.
    engine().AddService(scenario_.get());
    LoadScene("boot");
    // The limit is in simulated seconds: 400 s are about 24,000 frames. Running out of time is no
    // failure here; the result comes back unfinished, which is why the tests assert `finished`
    // before they look at `passed`.
    for (double t = 0.0; t < maxSeconds && !scenario_->Result().finished; t += kFrame) {
      engine().RunFrame(kFrame);
    }
    return scenario_->Result();
  }

  std::shared_ptr<ErrorCount> sink_;
  std::unique_ptr<rc::ScenarioService> scenario_;
};

class EveryLevel : public AutopilotLevels, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, TheAutopilotPlaysItToTheCompletePanel) {
  const rc::ScenarioResult result = Play(GetParam());
  ASSERT_TRUE(result.finished) << "the autopilot did not finish in time";
  EXPECT_TRUE(result.passed) << result.message;
  // A level can reach its panel and still fail here, if anything logged an error on the way.
  EXPECT_EQ(sink_->errors, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace roadcrew::test

namespace roadcrew::test {
namespace {

// Built from the source folder fixed at compile time, so the tests do not depend on the working
// directory.
std::filesystem::path ScenarioFile(const char* name) {
  return std::filesystem::path(RC_SOURCE_DIR) / "tests" / "scenarios" / name;
}

TEST_F(AutopilotLevels, DrivingIntoTheWorkshopBeforeThePickDoesNothing) {
  const rc::ScenarioResult result = Play(3, ScenarioFile("workshop_before_pick.txt"));
  ASSERT_TRUE(result.finished);
  EXPECT_TRUE(result.passed) << result.message;
}

TEST_F(AutopilotLevels, AParkingLevelSetsTheEngineTorqueTo20AfterThreeSeconds) {
  const rc::ScenarioResult result = Play(4, ScenarioFile("parking_torque.txt"));
  ASSERT_TRUE(result.finished);
  EXPECT_TRUE(result.passed) << result.message;
}

TEST_F(AutopilotLevels, AFailedExpectationNamesTheLineAndWhatDidNotHold) {
  const rc::ScenarioResult result =
      Play(4, ScenarioFile("parking_torque.txt").parent_path() / "expect_wrong_torque.txt");
  ASSERT_TRUE(result.finished);
  EXPECT_FALSE(result.passed);
  EXPECT_NE(
      result.message.find(
          "expect_wrong_torque.txt:4: `expect_field @Player VehicleController.engineTorque 99`"),
      std::string::npos)
      << result.message;
  EXPECT_NE(result.message.find("engineTorque is 20"), std::string::npos) << result.message;
}

}  // namespace
}  // namespace roadcrew::test
