#include "levels/autopilot_route.h"

#include "core/game_manager.h"

namespace roadcrew {

namespace {

// Getting from the scene's start to driving, as a player would.
const std::vector<std::string> kPrelude = {
    "wait_scene Gameplay timeout 120",
    "wait 3.3  # the loading overlay closes and the menu opens 3 s after the level starts",
    "click_if_active AdOverlay/FullScreenAd/CloseButton  # the app-open ad of the launch",
    "wait 0.2",
    "click_if_active HUD/PrivacyPolicyPanel/Window/OkButton",
    "wait 0.2",
    "click_if_active HUD/MainMenu/PlayButton",
    "wait 0.5",
};
const std::vector<std::string> kEpilogue = {
    "wait_active HUD/LevelCompletePanel timeout 20",
};

rc::GameObject* CurrentLevel() {
  GameManager* manager = GameManager::Instance();
  return manager ? manager->level.Get() : nullptr;
}

}  // namespace

std::optional<rc::Script> CurrentLevelAutopilot(std::string& error) {
  rc::GameObject* level = CurrentLevel();
  if (!level) {
    error = "no level is built, so there is no route to follow";
    return std::nullopt;
  }
  auto* route = level->GetComponent<AutopilotRoute>();
  if (!route) {
    error = "the level '" + level->name() + "' carries no AutopilotRoute";
    return std::nullopt;
  }
  std::vector<std::string> lines = kPrelude;
  lines.insert(lines.end(), route->steps.begin(), route->steps.end());
  lines.insert(lines.end(), kEpilogue.begin(), kEpilogue.end());
  // Numbered so a failing line of the level's own steps reads as its index in the template.
  rc::ScriptParse parsed = rc::ParseLines(lines, "route of " + level->name());
  if (!parsed.script) {
    error = parsed.error;
    return std::nullopt;
  }
  return parsed.script;
}

rc::ScenarioHooks GameScenarioHooks(std::function<int()> errorsLogged) {
  rc::ScenarioHooks hooks;
  hooks.contextRoot = CurrentLevel;
  hooks.route = [](std::string& error) -> std::optional<rc::Script> {
    // The level is built once the gameplay scene opens; until then there is no route.
    if (!CurrentLevel()) {
      error = "the autopilot needs the gameplay scene; no level is built";
      return std::nullopt;
    }
    return CurrentLevelAutopilot(error);
  };
  hooks.errorsLogged = std::move(errorsLogged);
  return hooks;
}

std::unique_ptr<rc::ScenarioService> MakePlaythrough(
    bool autopilot, const std::optional<std::filesystem::path>& script,
    std::function<int()> errorsLogged, std::string& error) {
  std::optional<rc::Script> steps;
  if (script) {
    rc::ScriptParse parsed = rc::LoadScript(script->string());
    if (!parsed.script) {
      error = parsed.error;
      return nullptr;
    }
    steps = std::move(parsed.script);
  } else if (autopilot) {
    // The route belongs to the level of the gameplay scene, which opens after the boot scene.
    rc::ScriptParse parsed =
        rc::ParseLines({"wait_scene Gameplay timeout 120", "wait 0.1", "autopilot"}, "autopilot");
    steps = std::move(parsed.script);
  }
  if (!steps) return nullptr;
  return std::make_unique<rc::ScenarioService>(std::move(*steps),
                                               GameScenarioHooks(std::move(errorsLogged)));
}

void AutopilotRoute::Describe(rc::TypeBuilder<AutopilotRoute>& t) {
  t.Field("steps", &AutopilotRoute::steps);
}
RC_REGISTER_COMPONENT(AutopilotRoute)

}  // namespace roadcrew
