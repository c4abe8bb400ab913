#pragma once
// GameManager: when the gameplay scene opens, picks the level from the store,
// builds it, starts the music, the loading overlay, analytics and the banner,
// and decides whether the scene opens on its in-game main menu or straight
// into driving. It holds the 21 player-vehicle templates the levels spawn and
// names the player's current vehicle (`player`) for the whole game.

#include <functional>
#include <vector>

#include "core/level_enums.h"
#include "core/scene_singleton.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template.h"
#include "platform/time/static_event.h"

namespace roadcrew {

/// What the start of a level asks of folders core does not include; each sets its own at
/// start-up, from a file of its own. Unset, nothing happens.
struct LevelStartCalls {
  std::function<void(int level)> report;  ///< the analytics hear which level was built
  std::function<void()> showBanner;       ///< the ads show the banner

  static LevelStartCalls& Get();
};

class GameManager : public SceneSingleton<GameManager> {
  RC_COMPONENT(GameManager, rc::Behaviour)
 public:
  /// Entry N is level N; entry 0 is a placeholder the normal flows never build.
  std::vector<rc::TemplateRef> allLevels;
  rc::TemplateRef car, policeCar, ambulance, truck, truckContainer, taxi, tukTuk, jeep, hiluxSuv,
      doubleDecker, containerTruck, carTrailerTruck, dumpTruck, oilTanker, bulldozer, roadRoller,
      towTruck, fireTruck, plane, forkLifter, mobileCrane;
  rc::Ref<rc::GameObject> instantiatedLevelParent;
  rc::Ref<rc::GameObject> player;
  rc::Ref<rc::GameObject> level;
  TestLevel testLevel = TestLevel::No;
  int testLevelNum = 1;

  static inline rc::StaticEvent OnMenuOpened{"GameManager.OnMenuOpened"};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void StartLevel();
  void ShowMenuPanel();
  void GetPlayer();
  void ShowInitObjectiveMenuFlow();

  /// The template field that spawns `vehicle`.
  const rc::TemplateRef& VehicleTemplate(LevelStartingVehicle vehicle) const;
  /// Number of playable levels (entries 1 .. count − 1).
  int PlayableLevels() const { return static_cast<int>(allLevels.size()) - 1; }

 private:
  void InstLevel();
  /// Builds level `number` (level 1 when the list has no such level); returns the number built,
  /// 0 when none could be.
  int BuildLevel(int number);
  void PlayGameplayTrack();
  void ReportLevelStart(int number);
  void StartLoading(bool second, float seconds);
  void ShowBanner();
};

}  // namespace roadcrew
