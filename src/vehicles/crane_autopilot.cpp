// The autopilot's action for the loading crane, as an operator works it:
//
//   crane_aim CRANE until_active PATH [timeout S]
//
// holds a finger on the crane's on-screen joystick, turning the upper body
// toward what the crane is to aim at now (the cargo car, then the wagon's
// loading place) and sliding the arm until the head is over it, until the
// widget PATH shows (the ray found it and the pick button came), then lets go.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/tool_controls.h"
#include "platform/scenario/actions.h"
#include "platform/ui/slider.h"
#include "vehicles/mobile_crane_controller.h"

namespace roadcrew {
namespace {

constexpr double kDefaultTimeout = 60.0;
constexpr float kTurnGain = 1.0f / 12.0f;  // full deflection 12 degrees off
constexpr float kReachGain = 1.0f / 1.5f;  // full deflection 1.5 m off
constexpr float kLeast = 0.12f;            // the least deflection that still moves it

float Deflection(float error, float gain) {
  const float d = std::clamp(error * gain, -1.0f, 1.0f);
  if (d == 0.0f) return 0.0f;
  return std::copysign(std::max(std::abs(d), kLeast), d);
}

float Yaw(glm::vec3 v) {
  return glm::degrees(std::atan2(v.x, v.z));
}

// The joystick's deflection that brings the crane's head over `target`.
glm::vec2 AimAt(const MobileCraneController& crane, glm::vec3 target) {
  const rc::Transform& upper = crane.rotatingObj->transform();
  const rc::Transform& arm = crane.thirdArm->transform();
  const glm::vec3 head = crane.raycastObj->transform().Position();
  const glm::vec3 pivot = upper.Position();
  glm::vec3 facing = upper.Forward();
  facing.y = 0.0f;
  if (glm::length(facing) < 1e-4f) return glm::vec2(0.0f);
  facing = glm::normalize(facing);
  glm::vec3 toTarget = target - pivot;
  toTarget.y = 0.0f;
  float turn = Yaw(toTarget) - Yaw(facing);
  turn = std::remainder(turn, 360.0f);
  const float reach = glm::dot(head - pivot, facing);
  const float armAlong = glm::dot(arm.Forward(), facing);
  const float slide = armAlong > 1e-3f ? (glm::length(toTarget) - reach) / armAlong : 0.0f;
  // Turning right (positive x) lowers the yaw; reaching out (positive y) slides the arm on.
  return {Deflection(-turn, kTurnGain),
          std::abs(turn) < 20.0f ? Deflection(slide, kReachGain) : 0.0f};
}

class CraneAim : public rc::ScenarioAction {
 public:
  explicit CraneAim(const rc::ScriptStep& step)
      : crane_(step.words[0]),
        until_(step.untilActive.value_or("")),
        timeout_(step.timeout.value_or(kDefaultTimeout)) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double, std::string& error) override {
    std::string ignored;
    rc::GameObject* done = context.Resolve(until_, ignored);
    rc::GameObject* object = context.Resolve(crane_, error);
    if (!object) return rc::ActionStatus::Failed;
    auto* crane = object->GetComponent<MobileCraneController>();
    if (!crane || !crane->rotatingObj || !crane->thirdArm || !crane->raycastObj) {
      error = crane_ + " is no crane";
      return rc::ActionStatus::Failed;
    }
    rc::GameObject* stick = crane->joystick ? &crane->joystick->gameObject() : nullptr;
    if (done && done->activeInHierarchy()) {
      if (stick) context.ReleasePointer(*stick);
      return rc::ActionStatus::Done;
    }
    if (stick && stick->activeInHierarchy()) {
      std::string refused;
      context.HoldPointer(*stick, AimAt(*crane, crane->AimTarget()), refused);
    }
    if (context.StepTime() < timeout_) return rc::ActionStatus::Running;
    if (stick) context.ReleasePointer(*stick);
    error = fmt::format("timed out after {:g} s aiming the crane {}: {} never showed", timeout_,
                        crane_, until_);
    return rc::ActionStatus::Failed;
  }

 private:
  std::string crane_;
  std::string until_;
  double timeout_;
};

[[maybe_unused]] const bool registered = rc::ScenarioActions::Register(
    "crane_aim", {1, 1, "crane_aim CRANE until_active PATH [timeout S]", true},
    [](const rc::ScriptStep& step) { return std::make_unique<CraneAim>(step); });

}  // namespace
}  // namespace roadcrew
