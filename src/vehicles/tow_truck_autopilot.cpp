// The autopilot's action for the tow rig, as a player hunting for the wreck
// works it:
//
//   tow_aim JOYSTICK until_active PATH [timeout S]
//
// holds a finger on the rig's on-screen joystick and sweeps the boom round
// while sliding the shaft out and back, until the widget PATH shows (the ray
// found the wreck and the pick button came), then lets go.

#include <fmt/format.h>

#include <cmath>

#include "platform/scenario/actions.h"

namespace roadcrew {
namespace {

constexpr double kSweepSeconds = 5.0;  ///< s each way of the shaft
constexpr float kTurn = 0.6f;          ///< joystick deflection that turns the boom
constexpr float kReach = 0.5f;         ///< joystick deflection that slides the shaft
constexpr double kDefaultTimeout = 60.0;

class TowAim : public rc::ScenarioAction {
 public:
  explicit TowAim(const rc::ScriptStep& step)
      : stick_(step.words[0]),
        until_(step.untilActive.value_or("")),
        timeout_(step.timeout.value_or(kDefaultTimeout)) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double dt,
                        std::string& error) override {
    std::string ignored;
    rc::GameObject* stick = context.Resolve(stick_, ignored);
    rc::GameObject* done = context.Resolve(until_, ignored);
    if (done && done->activeInHierarchy()) {
      if (stick) context.ReleasePointer(*stick);
      return rc::ActionStatus::Done;
    }
    if (stick && stick->activeInHierarchy()) {
      phase_ += dt;
      const bool outward = std::fmod(phase_, 2.0 * kSweepSeconds) < kSweepSeconds;
      std::string refused;
      context.HoldPointer(*stick, {kTurn, outward ? kReach : -kReach}, refused);
    }
    if (context.StepTime() < timeout_) return rc::ActionStatus::Running;
    error = fmt::format("timed out after {:g} s aiming with {}: {} never showed", timeout_, stick_,
                        until_);
    return rc::ActionStatus::Failed;
  }

 private:
  std::string stick_;
  std::string until_;
  double timeout_;
  double phase_ = 0.0;
};

[[maybe_unused]] const bool registered = rc::ScenarioActions::Register(
    "tow_aim", {1, 1, "tow_aim JOYSTICK_PATH until_active PATH [timeout S]", true},
    [](const rc::ScriptStep& step) { return std::make_unique<TowAim>(step); });

}  // namespace
}  // namespace roadcrew
