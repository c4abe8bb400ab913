#pragma once
// ScenarioService: runs one scenario in the frame, after the game's updates,
// so what it injects is read in the next frame's input step. The program makes
// it with the steps to run — a script file, or the single step "autopilot",
// which stands for the route the hooks provide — and is told once the run ends.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scenario/runner.h"

namespace rc {

class ScenarioService final : public EngineService {
 public:
  ScenarioService(Script script, ScenarioHooks hooks);
  ~ScenarioService() override;
  ScenarioService(const ScenarioService&) = delete;
  ScenarioService& operator=(const ScenarioService&) = delete;

  /// The steps of the autopilot alone: play the route the hooks provide.
  static Script AutopilotScript();

  /// Called once, in the frame the run passes or fails.
  std::function<void(const ScenarioResult&)> onFinished;

  void AfterUpdate() override;
  const ScenarioRunner& Runner() const { return runner_; }
  /// Sets who takes the pictures of "screenshot" steps (see ScenarioHooks).
  void SetScreenshotHook(ScenarioHooks::ScreenshotHook hook) {
    runner_.SetScreenshotHook(std::move(hook));
  }
  const ScenarioResult& Result() const { return runner_.Result(); }

 private:
  ScenarioRunner runner_;
  bool told_ = false;
};

}  // namespace rc
