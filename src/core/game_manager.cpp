/*
 * Turns the level choice kept in the store into a running level. Awake and StartLevel both go
 * through InstLevel, which picks one of three openings, starts music and a loading overlay, and
 * calls BuildLevel. The later steps are queued with Invoke: the menu panel or the level's first
 * objective. The player arrives separately, when LevelControl's event makes GetPlayer read it from
 * the built level. HUD, sound and the LevelStartCalls hooks are checked before use, so a scene
 * lacking them still builds its level.
 */
#include "core/game_manager.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/hud.h"
#include "core/level_control.h"
#include "core/level_list.h"
#include "core/level_progress.h"
#include "core/sound_manager.h"
#include "core/static_variables.h"
#include "platform/store/prefs.h"

namespace roadcrew {

using S = StaticVariables;

namespace {
constexpr float kLoadingSeconds = 3.0f;
constexpr float kSecondLoadingSeconds = 4.0f;
// The same figure as kLoadingSeconds, so the menu panel comes up about when the first overlay
// closes; change the two together.
constexpr double kMenuPanelDelay = 3.0;
constexpr double kObjectiveDelay = 0.5;
}  // namespace

// The static inside the function is made on first use, so a start-up file can set its hook
// whatever order the files are initialised in.
LevelStartCalls& LevelStartCalls::Get() {
  static LevelStartCalls calls;
  return calls;
}

void GameManager::Awake() {
  InstLevel();
  // The time scale outlives a scene, so a 0 left by a paused game would otherwise hold the new
  // level still.
  rc::Time::SetTimeScale(1.0f);
}

void GameManager::OnEnable() {
  LevelControl::onPlayerInstantiated.Add(this, &GameManager::GetPlayer);
}

// The event is static and outlives this component; without the removal it would go on calling a
// manager that is gone.
void GameManager::OnDisable() {
  LevelControl::onPlayerInstantiated.Remove(this, &GameManager::GetPlayer);
}

void GameManager::StartLevel() {
  InstLevel();
}

void GameManager::PlayGameplayTrack() {
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayMusic(sound->RandomGameplayTrack());
}

void GameManager::StartLoading(bool second, float seconds) {
  if (Hud* hud = FindHud()) hud->CloseLoadingOverlay(second, seconds);
}

void GameManager::ShowBanner() {
  if (const auto& show = LevelStartCalls::Get().showBanner) show();
}

void GameManager::ReportLevelStart(int number) {
  if (const auto& report = LevelStartCalls::Get().report) report(number);
}

// Two checks work in turn. With four entries, levels 1 to 3 exist, so a request for 7 is logged
// and becomes 1. With only the placeholder entry, 1 is itself past the end, and the second check
// returns 0 with `level` left as it was.
int GameManager::BuildLevel(int number) {
  // A level number outside the list (a store edited by hand, or the testing
  // counter) cannot be built; level 1 is built instead.
  if (number < 1 || number >= static_cast<int>(allLevels.size()) ||
      !allLevels[static_cast<size_t>(number)]) {
    spdlog::error("Level {} is not in the level list (1..{}); building level 1 instead", number,
                  PlayableLevels());
    number = 1;
  }
  if (number >= static_cast<int>(allLevels.size())) {
    spdlog::error("The level list is empty; no level can be built");
    return 0;
  }
  rc::Transform* parent = instantiatedLevelParent ? &instantiatedLevelParent->transform() : nullptr;
  const rc::TemplateRef& chosen = allLevels[static_cast<size_t>(number)];
  // The run begins before Instantiate, so anything the level does while it is being created
  // already counts towards the new run.
  LevelRun::Current().Begin(number, LevelName(chosen.Name()));
  level = rc::Instantiate(chosen, parent);
  return number;
}

// The test setting outranks the store, and directGameplay outranks currentLevelPrefs. The direct
// flow builds from numOfUnlockedLevels, and it alone reports the level start.
void GameManager::InstLevel() {
  if (testLevel == TestLevel::Yes) {
    PlayGameplayTrack();
    StartLoading(false, kLoadingSeconds);
    BuildLevel(testLevelNum);
  } else if (rc::Prefs::GetInt(S::directGameplay) == 1) {
    if (rc::Prefs::GetInt(S::comingFromSpash) == 1) {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(sound->menuMusic);
      StartLoading(false, kLoadingSeconds);
      Invoke("ShowMenuPanel", kMenuPanelDelay);
    } else {
      PlayGameplayTrack();
      StartLoading(true, kSecondLoadingSeconds);
      Invoke("ShowInitObjectiveMenuFlow", kObjectiveDelay);
    }
    // Analytics hears of the level actually built, not of a number it could not build.
    const int number = BuildLevel(rc::Prefs::GetInt(S::numOfUnlockedLevels));
    ReportLevelStart(number);
    ShowBanner();
    // Leaves before the shared ending below: the menu opening must not show the driving canvas or
    // the objective, and the other opening has already queued its objective.
    return;
  } else {
    PlayGameplayTrack();
    StartLoading(false, kLoadingSeconds);
    BuildLevel(rc::Prefs::GetInt(S::currentLevelPrefs));
  }
  if (Hud* hud = FindHud(); hud && hud->DriveCanvas()) hud->DriveCanvas()->SetActive(true);
  Invoke("ShowInitObjectiveMenuFlow", kObjectiveDelay);
  ShowBanner();
}

void GameManager::ShowMenuPanel() {
  if (Hud* hud = FindHud()) {
    if (hud->MainMenuPanel()) hud->MainMenuPanel()->SetActive(true);
    if (hud->DriveCanvas()) hud->DriveCanvas()->SetActive(false);
  }
  // Raised even when no HUD was found, so listeners must not take it as proof that the panel is
  // showing.
  OnMenuOpened.Raise();
}

// `level` is assigned only once Instantiate has returned, so an event raised during that call
// would still see the earlier value.
void GameManager::GetPlayer() {
  if (!level) return;
  if (auto* control = level->GetComponent<LevelControl>()) player = control->player;
}

void GameManager::ShowInitObjectiveMenuFlow() {
  if (!level) return;
  if (auto* control = level->GetComponent<LevelControl>()) control->ShowInitObjective(3.0f);
}

// Returns a reference to this component's own field, so it must not be kept longer than the
// manager.
const rc::TemplateRef& GameManager::VehicleTemplate(LevelStartingVehicle vehicle) const {
  using V = LevelStartingVehicle;
  switch (vehicle) {
    case V::Car:
      return car;
    case V::Ambulance:
      return ambulance;
    case V::PoliceCar:
      return policeCar;
    case V::Truck:
      return truck;
    case V::TruckContainer:
      return truckContainer;
    case V::Taxi:
      return taxi;
    case V::TukTuk:
      return tukTuk;
    case V::Jeep:
      return jeep;
    case V::HiluxSuv:
      return hiluxSuv;
    case V::DoubleDecker:
      return doubleDecker;
    case V::ContainerTruck:
      return containerTruck;
    case V::CarTrailerTruck:
      return carTrailerTruck;
    case V::DumpTruck:
      return dumpTruck;
    case V::OilTanker:
      return oilTanker;
    case V::Bulldozer:
      return bulldozer;
    case V::RoadRoller:
      return roadRoller;
    case V::TowTruck:
      return towTruck;
    case V::FireTruck:
      return fireTruck;
    case V::Plane:
      return plane;
    case V::ForkLifter:
      return forkLifter;
    case V::MobileCrane:
      return mobileCrane;
  }
  // Reached only by a value that matches no case, such as a stray number cast to the enum.
  return car;
}

// `player` and `level` are left out, being filled while the game runs. Two of the operation names
// are also the strings InstLevel hands to Invoke, so keep the spellings equal.
void GameManager::Describe(rc::TypeBuilder<GameManager>& t) {
  using G = GameManager;
  t.Field("allLevels", &G::allLevels)
      .Field("car", &G::car)
      .Field("policeCar", &G::policeCar)
      .Field("ambulance", &G::ambulance)
      .Field("truck", &G::truck)
      .Field("truckContainer", &G::truckContainer)
      .Field("taxi", &G::taxi)
      .Field("tukTuk", &G::tukTuk)
      .Field("jeep", &G::jeep)
      .Field("hiluxSuv", &G::hiluxSuv)
      .Field("doubleDecker", &G::doubleDecker)
      .Field("containerTruck", &G::containerTruck)
      .Field("carTrailerTruck", &G::carTrailerTruck)
      .Field("dumpTruck", &G::dumpTruck)
      .Field("oilTanker", &G::oilTanker)
      .Field("bulldozer", &G::bulldozer)
      .Field("roadRoller", &G::roadRoller)
      .Field("towTruck", &G::towTruck)
      .Field("fireTruck", &G::fireTruck)
      .Field("plane", &G::plane)
      .Field("forkLifter", &G::forkLifter)
      .Field("mobileCrane", &G::mobileCrane)
      .Field("instantiatedLevelParent", &G::instantiatedLevelParent)
      .Field("testLevel", &G::testLevel)
      .Field("testLevelNum", &G::testLevelNum)
      .Operation("StartLevel", &G::StartLevel)
      .Operation("ShowMenuPanel", &G::ShowMenuPanel)
      .Operation("GetPlayer", &G::GetPlayer)
      .Operation("ShowInitObjectiveMenuFlow", &G::ShowInitObjectiveMenuFlow);
}
RC_REGISTER_COMPONENT(GameManager)

}  // namespace roadcrew
