// Every built level of allLevels played by the autopilot from the boot scene
// to the level-complete panel, in process, headless, over the real content:
// physics, input, the interface and the scenario runner take part in the
// frame as they do in the program.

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

class ErrorCount : public spdlog::sinks::base_sink<std::mutex> {
 public:
  int errors = 0;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (msg.level >= spdlog::level::err) ++errors;
  }
  void flush_() override {}
};

class AutopilotLevels : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sink_ = std::make_shared<ErrorCount>();
    spdlog::default_logger()->sinks().push_back(sink_);
    input_ = std::make_unique<rc::InputService>(true);
    engine().AddService(input_.get());
    physics_ = std::make_unique<rc::PhysicsService>(engine());
    engine().AddService(physics_.get());
    auto audio = rc::AudioService::Open(
        engine().Clock(), std::filesystem::path(RC_SOURCE_DIR) / "content" / "audio", true);
    ASSERT_TRUE(audio) << audio.error();
    audio_ = std::move(*audio);
    engine().AddService(audio_.get());
    render_ = rc::RenderService::CreateHeadless();
    ui_ = std::make_unique<rc::UiService>(render_->Server(), input_->State());
    engine().AddService(ui_.get());
    engine().AddService(render_.get());
  }
  void TearDown() override {
    if (scenario_) engine().RemoveService(scenario_.get());
    scenario_.reset();
    StopGame();
    ui_.reset();
    render_.reset();
    audio_.reset();
    physics_.reset();
    input_.reset();
    auto& sinks = spdlog::default_logger()->sinks();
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
    if (!scenario_) return {};
    engine().AddService(scenario_.get());
    LoadScene("boot");
    for (double t = 0.0; t < maxSeconds && !scenario_->Result().finished; t += kFrame) {
      engine().RunFrame(kFrame);
    }
    return scenario_->Result();
  }

  std::shared_ptr<ErrorCount> sink_;
  std::unique_ptr<rc::InputService> input_;
  std::unique_ptr<rc::PhysicsService> physics_;
  std::unique_ptr<rc::AudioService> audio_;
  std::unique_ptr<rc::RenderService> render_;
  std::unique_ptr<rc::UiService> ui_;
  std::unique_ptr<rc::ScenarioService> scenario_;
};

class EveryLevel : public AutopilotLevels, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, TheAutopilotPlaysItToTheCompletePanel) {
  const rc::ScenarioResult result = Play(GetParam());
  ASSERT_TRUE(result.finished) << "the autopilot did not finish in time";
  EXPECT_TRUE(result.passed) << result.message;
  EXPECT_EQ(sink_->errors, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Values(2, 3, 4, 5));

}  // namespace
}  // namespace roadcrew::test
