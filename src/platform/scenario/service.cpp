/*
 * Advances the scenario runner on each update with unscaled frame time, and hands its result to a
 * callback a single time once the run has finished.
 */
#include "platform/scenario/service.h"

#include "platform/time/clock.h"

namespace rc {

ScenarioService::ScenarioService(Script script, ScenarioHooks hooks)
    : runner_(std::move(script), std::move(hooks)) {}

ScenarioService::~ScenarioService() = default;

Script ScenarioService::AutopilotScript() {
  Script script;
  script.source = "autopilot";
  ScriptStep step;
  step.line = 1;
  step.text = "autopilot";
  step.verb = "autopilot";
  script.steps.push_back(step);
  return script;
}

void ScenarioService::AfterUpdate() {
  runner_.Tick(Time::unscaledDeltaTime());
  if (told_ || !runner_.Finished()) return;
  // Set before the callback, so a nested update cannot report again.
  told_ = true;
  if (onFinished) onFinished(runner_.Result());
}

}  // namespace rc
