// The autopilot's action for backing a truck up to a coupling point, as a player does it with
// the keys: S held to roll backward at a walking pace, A and D to swing the rear toward the
// point (backing with the wheel turned right takes the rear to the right):
//
//   reverse_to POINT... [until EVENT] [timeout S]
//
// backs the player's vehicle through the points in turn and ends at the last one, or as soon
// as EVENT is raised (the coupling volume reached), letting go of every key.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scenario/actions.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {
namespace {

constexpr float kCrawlKmh = 6.0f;        ///< reverse speed held
constexpr float kFullLockError = 20.0f;  ///< degrees off the point for full lock
constexpr float kSteerBand = 1.5f;       ///< degrees the wheels may be off what is wanted
constexpr float kPassRadius = 3.0f;      ///< m: a point on the way counts as passed
constexpr float kStopRadius = 1.0f;      ///< m: the last point counts as reached
constexpr double kDefaultTimeout = 60.0;

class ReverseTo : public rc::ScenarioAction {
 public:
  explicit ReverseTo(const rc::ScriptStep& step)
      : points_(step.words),
        until_(step.until.value_or("")),
        timeout_(step.timeout.value_or(kDefaultTimeout)) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double, std::string& error) override {
    if (!until_.empty() && context.TakeEvent(until_)) return Finish(context);
    std::string why;
    rc::GameObject* player = context.Resolve("@Player", why);
    auto* vehicle = player ? player->GetComponent<rc::VehicleController>() : nullptr;
    rc::GameObject* target =
        next_ < points_.size() ? context.Resolve(points_[next_], why) : nullptr;
    if (!vehicle || !target) {
      error = fmt::format("reverse_to: {}", why.empty() ? "no vehicle to back up" : why);
      Finish(context);
      return rc::ActionStatus::Failed;
    }
    const glm::vec3 local =
        player->transform().InverseTransformPoint(target->transform().Position());
    const float distance = glm::length(glm::vec2(local.x, local.z));
    const bool last = next_ + 1 == points_.size();
    if (distance < (last ? kStopRadius : kPassRadius)) {
      if (last && until_.empty()) return Finish(context);
      if (!last) ++next_;
    }
    Steer(context, *vehicle, local);
    Hold(context, rc::Key::S, -vehicle->Speed() < kCrawlKmh);
    if (context.StepTime() < timeout_) return rc::ActionStatus::Running;
    error = fmt::format("timed out after {:g} s backing up to {}{}", timeout_, points_.back(),
                        until_.empty() ? "" : " (no " + until_ + ")");
    Finish(context);
    return rc::ActionStatus::Failed;
  }

 private:
  // The wheels are turned toward the lock that swings the rear onto the point, by keys: held
  // while they lag behind it, let go (the wheels straighten) when they are past it.
  void Steer(rc::ScenarioActionContext& context, const rc::VehicleController& vehicle,
             const glm::vec3& local) {
    const float off = glm::degrees(std::atan2(local.x, -local.z));
    const float wanted = std::clamp(off / kFullLockError, -1.0f, 1.0f) * vehicle.steerAngle;
    float now = 0.0f;
    for (size_t i = 0; i < vehicle.wheels.size(); ++i) {
      if (vehicle.wheels[i].steer) now = glm::degrees(vehicle.Wheel(static_cast<int>(i)).steering);
    }
    Hold(context, rc::Key::D, now < wanted - kSteerBand);
    Hold(context, rc::Key::A, now > wanted + kSteerBand);
  }

  void Hold(rc::ScenarioActionContext& context, rc::Key key, bool down) {
    bool& held = key == rc::Key::S ? s_ : (key == rc::Key::A ? a_ : d_);
    if (held == down) return;
    held = down;
    if (down) {
      context.HoldKey(key);
    } else {
      context.ReleaseKey(key);
    }
  }

  rc::ActionStatus Finish(rc::ScenarioActionContext& context) {
    for (rc::Key key : {rc::Key::S, rc::Key::A, rc::Key::D}) Hold(context, key, false);
    return rc::ActionStatus::Done;
  }

  std::vector<std::string> points_;
  std::string until_;
  double timeout_;
  size_t next_ = 0;
  bool s_ = false, a_ = false, d_ = false;
};

[[maybe_unused]] const bool registered = rc::ScenarioActions::Register(
    "reverse_to", {1, -1, "reverse_to POINT... [until EVENT] [timeout S]"},
    [](const rc::ScriptStep& step) { return std::make_unique<ReverseTo>(step); });

}  // namespace
}  // namespace roadcrew
