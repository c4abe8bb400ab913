#pragma once
// ScenarioRunner: runs a script's steps one after another, a frame at a time.
// Actions inject input (keys, a gamepad, pointers on widgets by path) so the
// game sees what a player would do, the game's own registered actions
// (actions.h) included; waits end on time, a named event, an
// object's active flag, a store value or a scene; expectations check store
// values, events seen, active flags and component fields. A wait that runs out
// of time, or an expectation that does not hold, ends the run with the source,
// the line and the reason.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/objects.h"
#include "platform/scenario/actions.h"
#include "platform/scenario/driver.h"
#include "platform/scenario/script.h"

namespace rc {

struct ScenarioResult {
  bool finished = false;
  bool passed = false;
  std::string message;  ///< why it failed: "<source>:<line>: `<step>`: <reason>"
  int stepsRun = 0;
};

/// What the runner needs from the game around it; all optional.
struct ScenarioHooks {
  /// The object "@" paths start from (the level being played).
  std::function<GameObject*()> contextRoot;
  /// The steps "autopilot" stands for (the level's route), or an error text.
  std::function<std::optional<Script>(std::string& error)> route;
  /// Errors logged so far (for expect_no_errors).
  std::function<int()> errorsLogged;
  /// Asks for a picture of the frame being drawn, saved as `fileName` (a plain
  /// name) in the run's picture folder, of the world alone when `sceneOnly`;
  /// returns why it cannot, or "" when it will. Unset in a run that draws nothing.
  using ScreenshotHook = std::function<std::string(const std::string& fileName, bool sceneOnly)>;
  ScreenshotHook screenshot;
};

class ScenarioRunner : private ScenarioActionContext {
 public:
  ScenarioRunner(Script script, ScenarioHooks hooks);
  ~ScenarioRunner() override;
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  /// One frame's work, after the game's updates; `dt` is the frame's unscaled seconds.
  void Tick(double dt);
  const ScenarioResult& Result() const { return result_; }
  /// Sets who takes the pictures of "screenshot" steps (see ScenarioHooks).
  void SetScreenshotHook(ScenarioHooks::ScreenshotHook hook) {
    hooks_.screenshot = std::move(hook);
  }
  bool Finished() const { return result_.finished; }
  /// Every named event raised since the runner was made, in order.
  const std::vector<std::string>& Events() const { return events_; }

  /// The object at `path` (see scenario.h), or null with `error` set.
  GameObject* Resolve(const std::string& path, std::string& error) const override;

 private:
  enum class Status { Running, Done, Failed };
  struct Frame;

  Status Step(const ScriptStep& step, double dt, std::string& error);
  Status Action(const ScriptStep& step, std::string& error);
  Status Wait(const ScriptStep& step, double dt, std::string& error);
  Status Expect(const ScriptStep& step, std::string& error);
  Status Drive(const ScriptStep& step, double dt, std::string& error);
  Status RunAction(const ScriptStep& step, double dt, std::string& error);
  Status Screenshot(const ScriptStep& step, std::string& error);
  Status ExpandAutopilot(std::string& error);
  // What a registered action may do (ScenarioActionContext).
  double StepTime() const override { return stepTime_; }
  bool HoldPointer(GameObject& widget, glm::vec2 offset, std::string& error) override;
  void ReleasePointer(GameObject& widget) override;
  void HoldKey(Key key) override;
  void ReleaseKey(Key key) override;
  bool TakeEvent(const std::string& name) override;
  bool Seen(const std::string& name) const;
  void Fail(const ScriptStep& step, const std::string& reason);
  void Finish();
  void ReleaseHeld();

  std::vector<Frame> stack_;  // scripts being run (the autopilot's route runs nested)
  ScenarioHooks hooks_;
  ScenarioResult result_;
  std::vector<std::string> events_;
  size_t eventCursor_ = 0;  // waits consume events from here on
  int observer_ = 0;
  // The running step's state.
  double stepTime_ = 0.0;
  bool stepStarted_ = false;
  double stepScaledStart_ = 0.0;
  std::unique_ptr<AutoDriver> driver_;
  std::unique_ptr<ScenarioAction> action_;  // the running step's, when its verb is registered
  std::vector<std::string> heldPointers_;
  std::vector<int> heldKeys_;
};

}  // namespace rc
