// The autopilot's actions for the dumper, as a player lays the road:
//
//   dump BUTTON [timeout S]
//       waits for the dump button at BUTTON to show (the truck is in the drop volume) and
//       presses E, as a keyboard player does; done once the button has gone
//   lay_asphalt PATH [PATH ...] [until EVENT] [timeout S]
//       drives through the points at the laying crawl, on the line and without cutting
//       corners, so every segment passes under the tailgate, until EVENT is raised (or,
//       without one, stops at the last point)
//
// and the bed's readable fields, on the dumper ("@Player") or the bed itself:
// DumperTruckController.memberCount, .t and .numOfRoadAsphaltObjects.

#include <fmt/format.h>

#include <vector>

#include "platform/scenario/actions.h"
#include "platform/scenario/driver.h"
#include "platform/scenario/probes.h"
#include "platform/vehicle/vehicle_controller.h"
#include "roadworks/dumper_truck_controller.h"

namespace roadcrew {
namespace {

constexpr double kDefaultTimeout = 60.0;

class Dump : public rc::ScenarioAction {
 public:
  explicit Dump(const rc::ScriptStep& step)
      : button_(step.words[0]), timeout_(step.timeout.value_or(kDefaultTimeout)) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double, std::string& error) override {
    std::string ignored;
    rc::GameObject* button = context.Resolve(button_, ignored);
    const bool shown = button && button->activeInHierarchy();
    if (held_) {
      context.ReleaseKey(rc::Key::E);
      held_ = false;
    } else if (shown) {
      context.HoldKey(rc::Key::E);
      held_ = pressed_ = true;
    }
    if (pressed_ && !shown) return rc::ActionStatus::Done;
    if (context.StepTime() < timeout_) return rc::ActionStatus::Running;
    error = fmt::format("timed out after {:g} s: {} {}", timeout_, button_,
                        pressed_ ? "stayed after E was pressed" : "never showed");
    return rc::ActionStatus::Failed;
  }

 private:
  std::string button_;
  double timeout_;
  bool held_ = false;     // E is down this frame
  bool pressed_ = false;  // E went down at least once with the button shown
};

rc::DriverTuning LayingTuning() {
  rc::DriverTuning tuning;
  tuning.cruiseSpeed = 7.0f;
  tuning.turnSpeed = 5.0f;
  tuning.passRadius = 2.0f;
  tuning.stopRadius = 1.5f;
  return tuning;
}

class LayAsphalt : public rc::ScenarioAction {
 public:
  explicit LayAsphalt(const rc::ScriptStep& step)
      : paths_(step.words),
        until_(step.until.value_or("")),
        timeout_(step.timeout.value_or(kDefaultTimeout)),
        driver_(LayingTuning()) {}
  ~LayAsphalt() override { driver_.ReleaseAll(); }

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double dt,
                        std::string& error) override {
    if (!routed_ && !Route(context, error)) return rc::ActionStatus::Failed;
    if (!until_.empty() && context.TakeEvent(until_)) {
      driver_.ReleaseAll();
      return rc::ActionStatus::Done;
    }
    rc::DriveState state = rc::DriveState::Driving;
    if (const rc::VehicleController* vehicle = rc::VehicleController::ActivePlayerVehicle()) {
      state = driver_.Tick(*vehicle, static_cast<float>(dt));
    }
    if (until_.empty() && state == rc::DriveState::Arrived) {
      driver_.ReleaseAll();
      return rc::ActionStatus::Done;
    }
    if (context.StepTime() < timeout_) return rc::ActionStatus::Running;
    error = fmt::format(
        "timed out after {:g} s laying the road: {}", timeout_,
        until_.empty() ? "still short of " + paths_.back() : until_ + " was not raised");
    return rc::ActionStatus::Failed;
  }

 private:
  bool Route(rc::ScenarioActionContext& context, std::string& error) {
    std::vector<glm::vec3> points;
    for (const std::string& path : paths_) {
      rc::GameObject* point = context.Resolve(path, error);
      if (!point) return false;
      points.push_back(point->transform().Position());
    }
    driver_.SetRoute(std::move(points));
    routed_ = true;
    return true;
  }

  std::vector<std::string> paths_;
  std::string until_;
  double timeout_;
  rc::AutoDriver driver_;
  bool routed_ = false;
};

// The bed's fields, read on the dumper itself ("@Player") as on the bed's own object.
template <class M>
void RegisterBedNumber(const char* name, M DumperTruckController::*member) {
  rc::Probes::Register(name, [member](rc::GameObject& go) -> std::optional<rc::ProbeValue> {
    const auto* bed = go.GetComponentInChildren<DumperTruckController>(true);
    if (!bed) return std::nullopt;
    return rc::ProbeValue{static_cast<double>(bed->*member), {}};
  });
}

[[maybe_unused]] const bool probesRegistered = [] {
  using D = DumperTruckController;
  RegisterBedNumber("DumperTruckController.memberCount", &D::memberCount);
  RegisterBedNumber("DumperTruckController.t", &D::t);
  RegisterBedNumber("DumperTruckController.numOfRoadAsphaltObjects", &D::numOfRoadAsphaltObjects);
  return true;
}();

[[maybe_unused]] const bool dumpRegistered = rc::ScenarioActions::Register(
    "dump", {1, 1, "dump BUTTON_PATH [timeout S]"},
    [](const rc::ScriptStep& step) { return std::make_unique<Dump>(step); });

[[maybe_unused]] const bool layRegistered = rc::ScenarioActions::Register(
    "lay_asphalt", {1, -1, "lay_asphalt PATH [PATH ...] [until EVENT] [timeout S]"},
    [](const rc::ScriptStep& step) { return std::make_unique<LayAsphalt>(step); });

}  // namespace
}  // namespace roadcrew
