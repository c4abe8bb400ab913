// The autopilot's action for the road roller's pressing line, as a player
// presses a fresh stretch of road:
//
//   press_road ROAD_PATH [timeout S]
//
// drives the player's roller with the keys and the pad, as drive_to does,
// along the road parent's segments still to be pressed, in their order from
// the end of the road nearer the roller, and on a few metres past the last so
// the drums cross it whole; where it stops with a segment still standing proud
// it drives over those again. Done once every segment of the road is pressed
// flat (a segment still waiting for its asphalt lies lower still, and counts).

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/scenario/actions.h"
#include "platform/scenario/driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "roadworks/road_segment.h"

namespace roadcrew {
namespace {

constexpr double kDefaultTimeout = 120.0;
constexpr float kOverrun = 3.0f;  ///< m driven past the last segment still to press

std::vector<glm::vec3> Unpressed(const rc::GameObject& road) {
  std::vector<glm::vec3> out;
  const rc::Transform& parent = road.transform();
  for (int i = 0; i < parent.ChildCount(); ++i) {
    const rc::GameObject& segment = parent.GetChild(i)->gameObject();
    if (road_segment::Is(segment) && !road_segment::Pressed(segment)) {
      out.push_back(segment.transform().Position());
    }
  }
  return out;
}

std::vector<glm::vec3> FromNearerEnd(const rc::VehicleController& roller,
                                     std::vector<glm::vec3> points) {
  const glm::vec3 at = roller.transform().Position();
  if (glm::distance(at, points.back()) < glm::distance(at, points.front())) {
    std::reverse(points.begin(), points.end());
  }
  return points;
}

class PressRoad : public rc::ScenarioAction {
 public:
  explicit PressRoad(const rc::ScriptStep& step)
      : road_(step.words[0]), timeout_(step.timeout.value_or(kDefaultTimeout)) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double dt,
                        std::string& error) override {
    rc::GameObject* road = context.Resolve(road_, error);
    if (!road) return rc::ActionStatus::Failed;
    std::vector<glm::vec3> left = Unpressed(*road);
    if (left.empty()) {
      driver_.reset();
      return rc::ActionStatus::Done;
    }
    const rc::VehicleController* roller = rc::VehicleController::ActivePlayerVehicle();
    if (roller && (!driver_ || arrived_)) Plan(*roller, FromNearerEnd(*roller, std::move(left)));
    if (roller) {
      arrived_ = driver_->Tick(*roller, static_cast<float>(dt)) == rc::DriveState::Arrived;
    }
    if (context.StepTime() < timeout_) return rc::ActionStatus::Running;
    driver_.reset();
    error = fmt::format("timed out after {:g} s with {} segment(s) of {} still to press", timeout_,
                        Unpressed(*road).size(), road_);
    return rc::ActionStatus::Failed;
  }

 private:
  // Through the segments still to press and a little past the last, heading on from the one
  // before it (or from the roller, for a single one).
  void Plan(const rc::VehicleController& roller, std::vector<glm::vec3> points) {
    const glm::vec3 from =
        points.size() > 1 ? points[points.size() - 2] : roller.transform().Position();
    glm::vec3 on = points.back() - from;
    on.y = 0.0f;
    if (glm::length(on) > 1e-3f) points.push_back(points.back() + glm::normalize(on) * kOverrun);
    driver_ = std::make_unique<rc::AutoDriver>();
    driver_->SetRoute(std::move(points));
    arrived_ = false;
  }

  std::string road_;
  double timeout_;
  std::unique_ptr<rc::AutoDriver> driver_;
  bool arrived_ = false;
};

[[maybe_unused]] const bool registered = rc::ScenarioActions::Register(
    "press_road", {1, 1, "press_road ROAD_PATH [timeout S]", false},
    [](const rc::ScriptStep& step) { return std::make_unique<PressRoad>(step); });

}  // namespace
}  // namespace roadcrew
