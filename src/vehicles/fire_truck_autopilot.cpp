// The autopilot's action for the fire nozzle, as a player puts a fire out:
//
//   fire_aim JOYSTICK until EVENT [timeout S]
//
// holds a finger on the nozzle's on-screen joystick once it shows and, watching
// where the water lands, turns the nozzle toward the nearest fire still burning
// and raises or lowers it until the water falls on the fire, then holds it
// there while the fire sinks; on to the next fire, until EVENT is raised (or,
// without "until", until no fire burns), then lets go.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/object/world.h"
#include "platform/scenario/actions.h"
#include "vehicles/fire_spot.h"
#include "vehicles/fire_truck_controller.h"
#include "vehicles/water_jet.h"

namespace roadcrew {
namespace {

constexpr double kDefaultTimeout = 90.0;
constexpr float kTurnFullDegrees = 20.0f;  ///< heading error that turns the nozzle at full stick
constexpr float kTiltFullMetres = 4.0f;    ///< landing error that tilts it at full stick
constexpr float kOnTarget = 0.6f;          ///< m: water this close to the fire's centre stays

glm::vec2 Flat(glm::vec3 v) {
  return {v.x, v.z};
}

// Signed degrees from heading `from` to `to` (both flat), positive turning right.
float TurnDegrees(glm::vec2 from, glm::vec2 to) {
  const float cross = from.y * to.x - from.x * to.y;
  return glm::degrees(std::atan2(cross, glm::dot(from, to)));
}

class FireAim : public rc::ScenarioAction {
 public:
  explicit FireAim(const rc::ScriptStep& step)
      : stick_(step.words[0]),
        until_(step.until.value_or("")),
        timeout_(step.timeout.value_or(kDefaultTimeout)) {}

  rc::ActionStatus Tick(rc::ScenarioActionContext& context, double, std::string& error) override {
    std::string ignored;
    rc::GameObject* stick = context.Resolve(stick_, ignored);
    rc::GameObject* player = context.Resolve("@Player", ignored);
    const auto* nozzle =
        player ? player->GetComponentInChildren<FireTruckController>(true) : nullptr;
    const auto* jet = player ? player->GetComponentInChildren<WaterJet>(true) : nullptr;
    const bool out = until_.empty() ? (jet && !FireSpot::NearestBurning(jet->LandingPoint()))
                                    : context.TakeEvent(until_);
    if (out) {
      if (stick) context.ReleasePointer(*stick);
      return rc::ActionStatus::Done;
    }
    if (stick && stick->activeInHierarchy() && nozzle && jet) {
      std::string refused;
      context.HoldPointer(*stick, Steer(*nozzle, *jet), refused);
    }
    if (context.StepTime() < timeout_) return rc::ActionStatus::Running;
    error = fmt::format("timed out after {:g} s putting the fires out with {}", timeout_, stick_);
    return rc::ActionStatus::Failed;
  }

 private:
  // The stick as a player would push it: right toward a fire to the right, up while the
  // water falls short of it.
  static glm::vec2 Steer(const FireTruckController& nozzle, const WaterJet& jet) {
    const glm::vec3 landing = jet.LandingPoint();
    const FireSpot* fire = FireSpot::NearestBurning(landing);
    if (!fire || !nozzle.rotatingObj || !jet.gameObject().activeInHierarchy()) return {0, 0};
    const glm::vec3 target = fire->transform().Position();
    const glm::vec3 mount = nozzle.rotatingObj->transform().Position();
    const glm::vec2 heading = Flat(jet.transform().Forward());
    const glm::vec2 toFire = Flat(target - mount);
    if (glm::length(heading) < 1e-3f || glm::length(toFire) < 1e-3f) return {0, 0};
    const float turn = std::clamp(TurnDegrees(heading, toFire) / kTurnFullDegrees, -1.0f, 1.0f);
    if (glm::distance(Flat(landing), Flat(target)) < kOnTarget) return {0, 0};
    const float reach =
        jet.Landed() ? glm::length(Flat(landing - mount)) : std::numeric_limits<float>::max();
    const float shortBy = glm::length(toFire) - reach;
    const float tilt = std::clamp(shortBy / kTiltFullMetres, -1.0f, 1.0f);
    return {turn, tilt};
  }

  std::string stick_;
  std::string until_;
  double timeout_;
};

[[maybe_unused]] const bool registered = rc::ScenarioActions::Register(
    "fire_aim", {1, 1, "fire_aim JOYSTICK_PATH until EVENT [timeout S]", false},
    [](const rc::ScriptStep& step) { return std::make_unique<FireAim>(step); });

}  // namespace
}  // namespace roadcrew
