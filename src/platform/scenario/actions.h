#pragma once
// Scenario actions the game adds to the verbs a script knows: a verb, the words
// it takes, and an action that plays it frame by frame through the player's own
// inputs only (keys, gamepads, fingers on widgets). Whoever owns a control
// registers the actions that work it, in a file of its own, at start-up:
//
//   [[maybe_unused]] const bool registered = rc::ScenarioActions::Register(
//       "hold_lift", {1, 1, "hold_lift SECONDS"},
//       [](const rc::ScriptStep& step) { return std::make_unique<HoldLift>(step); });
//
// Parsing checks a registered verb's word count (and "until_active" where its
// rule needs one) as it checks the built-in verbs, so a bad line still fails
// before the run starts. The action is made when its step starts and dropped
// when the step ends; what it still holds is let go when the run ends.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/keys.h"
#include "platform/object/objects.h"
#include "platform/scenario/script.h"

namespace rc {

struct ActionRule {
  int minWords = 0;
  int maxWords = 0;   ///< -1: any number
  std::string usage;  ///< "hold_lift SECONDS", shown when a line does not fit
  bool needsUntilActive = false;
};

/// What a running action may do: find objects, and act as the player would.
class ScenarioActionContext {
 public:
  virtual ~ScenarioActionContext() = default;
  /// The object at `path` (scenario.h's paths), or null with `error` set.
  virtual GameObject* Resolve(const std::string& path, std::string& error) const = 0;
  /// Seconds of simulated time since the step began (0 in its first frame).
  virtual double StepTime() const = 0;
  /// Puts a finger on `widget` at `offset` (-1..1 from its centre), or moves the one
  /// already there; false with `error` when the widget takes no finger.
  virtual bool HoldPointer(GameObject& widget, glm::vec2 offset, std::string& error) = 0;
  virtual void ReleasePointer(GameObject& widget) = 0;
  virtual void HoldKey(Key key) = 0;
  virtual void ReleaseKey(Key key) = 0;
  /// Consumes the next raising of the event `name` since the last one taken.
  virtual bool TakeEvent(const std::string& name) = 0;
};

enum class ActionStatus { Running, Done, Failed };

class ScenarioAction {
 public:
  virtual ~ScenarioAction() = default;
  /// One frame of the step, after the game's updates; `dt` in simulated seconds. On
  /// Failed, `error` says what did not happen.
  virtual ActionStatus Tick(ScenarioActionContext& context, double dt, std::string& error) = 0;
};

using ActionFactory = std::function<std::unique_ptr<ScenarioAction>(const ScriptStep& step)>;

class ScenarioActions {
 public:
  /// Adds `verb`; false (and an error logged) when a built-in or registered verb has
  /// the name already.
  static bool Register(std::string verb, ActionRule rule, ActionFactory make);
  /// The rule of a registered verb, or null.
  static const ActionRule* Rule(std::string_view verb);
  /// The action for `step`, whose verb is registered.
  static std::unique_ptr<ScenarioAction> Make(const ScriptStep& step);
  /// Registered verbs, in name order.
  static std::vector<std::string> Verbs();
};

}  // namespace rc
