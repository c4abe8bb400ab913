// The autopilot's actions for the train, worked through the keys a player
// drives it with:
//
//   train_throttle TRAIN LEVEL [until EVENT] [timeout S]
//       holds W or S until the throttle slider of the train TRAIN stands at
//       LEVEL (0..1 of its travel), then keeps it there until EVENT is raised
//       (without `until`, the step ends once the slider is there);
//   train_handbrake SECONDS
//       holds Space (the handbrake) for SECONDS.
//
// Scenarios read the train's throttle as TrainManager.Speed, .slidervalueset, .x and
// .HandBrakedown (expect_field).

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "core/tool_inputs.h"
#include "levels/train_manager.h"
#include "platform/scenario/actions.h"
#include "platform/scenario/probes.h"

namespace roadcrew {
namespace {

constexpr double kDefaultTimeout = 120.0;
constexpr float kSettled = 0.02f;  // slider travel counted as there

class TrainThrottle : public rc::ScenarioAction {
 public:
  explicit TrainThrottle(const rc::ScriptStep& step)
      : train_(step.words[0]),
        level_(std::strtof(step.words[1].c_str(), nullptr)),
        until_(step.until.value_or("")),
        timeout_(step.timeout.value_or(kDefaultTimeout)) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double, std::string& error) override {
    if (!until_.empty() && context.TakeEvent(until_)) return Finish(context);
    rc::GameObject* train = context.Resolve(train_, error);
    if (!train) return rc::ActionStatus::Failed;
    const auto* record = train->GetComponentInParent<ToolInputs>();
    if (!record) {
      error = train_ + " has no throttle";
      return rc::ActionStatus::Failed;
    }
    const float off = level_ - record->throttle;
    Hold(context, rc::Key::W, off > kSettled);
    Hold(context, rc::Key::S, off < -kSettled);
    if (until_.empty() && std::abs(off) <= kSettled) return Finish(context);
    if (context.StepTime() < timeout_) return rc::ActionStatus::Running;
    Finish(context);
    error = until_.empty()
                ? fmt::format("the throttle never reached {:g} in {:g} s", level_, timeout_)
                : fmt::format("timed out after {:g} s: {} was not raised", timeout_, until_);
    return rc::ActionStatus::Failed;
  }

 private:
  void Hold(rc::ScenarioActionContext& context, rc::Key key, bool held) {
    if (held) {
      context.HoldKey(key);
    } else {
      context.ReleaseKey(key);
    }
  }

  rc::ActionStatus Finish(rc::ScenarioActionContext& context) {
    context.ReleaseKey(rc::Key::W);
    context.ReleaseKey(rc::Key::S);
    return rc::ActionStatus::Done;
  }

  std::string train_;
  float level_;
  std::string until_;
  double timeout_;
};

class TrainHandbrake : public rc::ScenarioAction {
 public:
  explicit TrainHandbrake(const rc::ScriptStep& step)
      : seconds_(std::strtod(step.words[0].c_str(), nullptr)) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double, std::string&) override {
    if (context.StepTime() < seconds_) {
      context.HoldKey(rc::Key::Space);
      return rc::ActionStatus::Running;
    }
    context.ReleaseKey(rc::Key::Space);
    return rc::ActionStatus::Done;
  }

 private:
  double seconds_;
};

[[maybe_unused]] const bool probesRegistered = [] {
  rc::Probes::RegisterNumber("TrainManager.Speed", &TrainManager::Speed);
  rc::Probes::RegisterNumber("TrainManager.slidervalueset", &TrainManager::slidervalueset);
  rc::Probes::RegisterNumber("TrainManager.x", &TrainManager::x);
  rc::Probes::RegisterNumber("TrainManager.HandBrakedown", &TrainManager::HandBrakedown);
  return true;
}();

[[maybe_unused]] const bool throttleRegistered = rc::ScenarioActions::Register(
    "train_throttle", {2, 2, "train_throttle TRAIN LEVEL [until EVENT] [timeout S]"},
    [](const rc::ScriptStep& step) { return std::make_unique<TrainThrottle>(step); });

[[maybe_unused]] const bool handbrakeRegistered = rc::ScenarioActions::Register(
    "train_handbrake", {1, 1, "train_handbrake SECONDS"},
    [](const rc::ScriptStep& step) { return std::make_unique<TrainHandbrake>(step); });

}  // namespace
}  // namespace roadcrew
