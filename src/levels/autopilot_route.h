#pragma once
// AutopilotRoute: on a level template's root, the steps the game's autopilot
// takes to play the level, written as scenario lines (see
// platform/scenario/scenario.h) with paths relative to the level ("@"):
//
//   {"type": "AutopilotRoute", "steps": [
//     "drive_to @Mission/Checkpoint1 until MissionCollider.OnEnteredFirstCheckpoint",
//     "wait_event TowTruckController.OnAccidentedCarPicked timeout 30"]}
//
// The autopilot wraps the route: it waits for the gameplay scene, closes the
// first-launch notice, presses Play when the in-game menu shows, runs the
// route, and ends when the level-complete panel is up.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scenario/service.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class AutopilotRoute : public rc::Behaviour {
  RC_COMPONENT(AutopilotRoute, rc::Behaviour)
 public:
  std::vector<std::string> steps;
};

/// The game's side of a scenario: "@" paths start at the built level, and
/// "autopilot" is the current level's route wrapped as described above.
rc::ScenarioHooks GameScenarioHooks(std::function<int()> errorsLogged = {});

/// The whole route the autopilot plays on the level built now, or nullopt with `error`.
std::optional<rc::Script> CurrentLevelAutopilot(std::string& error);

/// The program's entry: a scenario service that plays the current level by itself
/// (`autopilot`) or runs the scenario file `script`. Null when neither is asked for,
/// or with `error` set when the script cannot be read or parsed.
std::unique_ptr<rc::ScenarioService> MakePlaythrough(
    bool autopilot, const std::optional<std::filesystem::path>& script,
    std::function<int()> errorsLogged, std::string& error);

}  // namespace roadcrew
