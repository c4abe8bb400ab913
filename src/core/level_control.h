#pragma once
// LevelControl: on the root of every level template. It spawns the player's
// vehicle of the kind the level needs at its spawn point, applies the level's
// reverse start and menu camera, and shows the level's objective texts on the
// vehicle's objective banner. Once the vehicle exists it opens the level's
// mission context (mission_context.h) and hands it round.

#include <string>

#include "core/level_enums.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class GameManager;

class LevelControl : public rc::Behaviour {
  RC_COMPONENT(LevelControl, rc::Behaviour)
 public:
  LevelStartingVehicle levelStartingVehicle = LevelStartingVehicle::Car;
  StartInReverse startInReverse = StartInReverse::No;
  GiveLookAtTarget giveLookAtTarget = GiveLookAtTarget::Yes;
  rc::Ref<rc::GameObject> playerSpawnPoint;
  std::string objectiveText;
  /// Seconds from Play to the completion that earn the par-time star; 0: no par time.
  float parTime = 0.0f;
  rc::Ref<rc::GameObject> menuCamera;
  rc::Ref<rc::GameObject> player;
  rc::Ref<GameManager> gameManager;

  static inline rc::StaticEvent onPlayerInstantiated{"LevelControl.onPlayerInstantiated"};
  static inline bool reverseLevel = false;
  static inline int checkpointCounter = 1;

  void Awake() override;
  void Start() override;

  void SpawnPlayerVehicle();
  void ReverseCameraView();
  void LookAtFunction();
  void ShowInitObjective(float delay);
  void ShowSecondObjective(const std::string& text, float delayTime);

 private:
  rc::Sequence LookAtRoutine();
  rc::Sequence TurnOnOffObjAfterTime(rc::Ref<rc::GameObject> go, bool state, float delayTime);
  void SetObjectiveText(const std::string& text);
  void TakeTheWheel();
  void OpenMission();
};

}  // namespace roadcrew
