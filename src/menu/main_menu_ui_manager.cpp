/*
 * Runs the main menu: which panel is open, the level scenery behind it, and the change to the
 * gameplay scene. Awake prepares the level list, and Start then builds the background from it.
 * Panels are tracked as a current and previous pair, which Show sets and the back button swaps. A
 * chosen level travels to the next scene through Prefs, and the visible loading screen itself
 * marks that a load is under way.
 */
#include "menu/main_menu_ui_manager.h"

#include <spdlog/spdlog.h>

#include "core/keyboard_focus.h"
#include "core/level_control.h"
#include "core/level_list.h"
#include "core/sound_manager.h"
#include "core/static_variables.h"
#include "menu/level_attributes.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"

namespace roadcrew {

using S = StaticVariables;

namespace {

constexpr double kLoadingSeconds = 5.0;

void Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
}

}  // namespace

void MainMenuUIManager::Awake() {
  // A list already filled in is kept. Reading in Awake means the list is there when Start builds
  // the background.
  if (levelTemplates.empty()) ReadGameplayLevelList();
}

void MainMenuUIManager::Start() {
  MainMenuInit();
  if (coinsText) coinsText->SetText(std::to_string(rc::Prefs::GetInt(S::numOfCoins)));
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(sound->menuMusic);
}

// Esc goes back one panel, as the back button does; while the next scene loads it does nothing.
void MainMenuUIManager::Update() {
  // While something else holds the keyboard, Esc must not close a panel as well; the pad's B is
  // held back along with it.
  if (KeyboardFocus::Taken()) return;
  if (!rc::Input::GetKeyDown(rc::Key::Escape) && !rc::Input::GetPadButtonDown(rc::PadButton::B)) {
    return;
  }
  if (!Loading()) OnBackButtonClicked();
}

void MainMenuUIManager::ReadGameplayLevelList() {
  rc::Engine* engine = rc::Engine::Current();
  if (!engine) return;
  const LevelCount count = CountPlayableLevels(engine->Content());
  if (!count.playable) {
    spdlog::error("The main menu has no levels to offer: {}", count.error);
    return;
  }
  // Slot 0 stays empty so that a level's number is its index: three levels make a list of four,
  // with level 3 at index 3.
  levelTemplates.assign(1, rc::TemplateRef());
  for (const std::string& name : count.templates) {
    std::string error;
    // A template that fails to load is logged but still takes its slot, so the levels after it
    // keep their numbers. Users of the list must therefore test a slot before building from it.
    levelTemplates.push_back(rc::LoadTemplate(name, error));
    if (!error.empty()) spdlog::error("Level template {}: {}", name, error);
  }
}

void MainMenuUIManager::MainMenuInit() {
  rc::SetActive(mainMenuPanel, true);
  BuildBackground();
  currentPanel = mainMenuPanel;
  // No panel came before the main menu, so the first back leads to the exit panel.
  previousPanel = exitPanel;
}

// The current level as scenery: its root keeps its transform and its sky, and loses its script
// (and the autopilot's route) before either runs, so no vehicle is spawned.
void MainMenuUIManager::BuildBackground() {
  const int level = rc::Prefs::GetInt(S::numOfUnlockedLevels);
  // The range is tested before the list is indexed, and the slot last, since it can be empty.
  if (level < 1 || level > PlayableLevels() || !levelTemplates[static_cast<size_t>(level)]) {
    spdlog::warn("The main menu shows no level behind it: level {} is not in the list", level);
    return;
  }
  rc::Transform* parent = instLevelParent ? &instLevelParent->transform() : nullptr;
  rc::GameObject* root = rc::Instantiate(levelTemplates[static_cast<size_t>(level)], parent);
  if (!root) return;
  // Has to come before the removal below, because LevelControl is among the components destroyed
  // and the camera needs its spawn point.
  if (auto* control = root->GetComponent<LevelControl>()) FrameTheStart(*control);
  // Gathered first and destroyed afterwards, so the component list is not changed while it is
  // being walked.
  std::vector<rc::Component*> doomed;
  for (const auto& component : root->Components()) {
    if (!dynamic_cast<rc::SkyLook*>(component.get())) doomed.push_back(component.get());
  }
  for (rc::Component* component : doomed) rc::Destroy(component);
}

// The camera path frames where the level starts: the rig stands on the spawn point, and where
// the level has a menu camera of its own the path runs from that view to its mirror image
// across the spawn's heading.
void MainMenuUIManager::FrameTheStart(const LevelControl& control) {
  if (!cameraRig || !control.playerSpawnPoint) return;
  rc::Transform& rig = cameraRig->transform();
  const rc::Transform& spawn = control.playerSpawnPoint->transform();
  // The rig must be moved first: the view below is measured in the rig's own space, and so are the
  // two marks.
  rig.SetPositionAndRotation(spawn.Position(), spawn.Rotation());
  rc::GameObject* pos1 = rig.Find("Pos1") ? &rig.Find("Pos1")->gameObject() : nullptr;
  rc::GameObject* pos2 = rig.Find("Pos2") ? &rig.Find("Pos2")->gameObject() : nullptr;
  if (!control.menuCamera || !pos1 || !pos2) return;
  // Negating x mirrors the view across the rig's forward axis: a camera at (3, 2, -8) gives Pos1
  // that point and Pos2 (-3, 2, -8).
  const glm::vec3 view = rig.InverseTransformPoint(control.menuCamera->transform().Position());
  pos1->transform().SetLocalPosition(view);
  pos2->transform().SetLocalPosition(glm::vec3(-view.x, view.y, view.z));
}

// Changes the pair alone; showing and hiding the panels is left to the caller.
void MainMenuUIManager::SetCurrentAndPreviousPanel(rc::GameObject* current,
                                                   rc::GameObject* previous) {
  currentPanel = current;
  previousPanel = previous;
}

// Opens `panel` over `from` and remembers `from` as the place that back returns to. `from` should
// be the panel now open, as no other is hidden.
void MainMenuUIManager::Show(const rc::Ref<rc::GameObject>& panel,
                             const rc::Ref<rc::GameObject>& from) {
  Click();
  rc::SetActive(from, false);
  rc::SetActive(panel, true);
  currentPanel = panel;
  previousPanel = from;
}

void MainMenuUIManager::OnMainMenuPlayClicked() {
  Show(levelSelectionPanel, mainMenuPanel);
}

void MainMenuUIManager::OnSettingsClicked() {
  Show(settingsPanel, mainMenuPanel);
}

void MainMenuUIManager::PolicyClicked() {
  Show(privacyPolicyPanel, mainMenuPanel);
}

void MainMenuUIManager::GarageClicked() {
  Show(garagePanel, mainMenuPanel);
}

void MainMenuUIManager::ExitClicked() {
  Show(exitPanel, mainMenuPanel);
}

void MainMenuUIManager::OnLevelButtonClicked(rc::GameObject& button) {
  const auto* attributes = button.GetComponent<LevelAttributes>();
  if (!attributes || Loading()) return;
  Click();
  // Stored before the load starts, as LoadAsynchronously is given just the scene's name.
  rc::Prefs::SetInt(S::currentLevelPrefs, attributes->levelNumber);
  LoadAsynchronously("Gameplay");
}

// Writes no level number, so the one stored earlier stays in force.
void MainMenuUIManager::OnLevelSelectionPlayClicked() {
  LoadAsynchronously("Gameplay");
}

void MainMenuUIManager::AddListenerOnButton(rc::Button& button, std::function<void()> method) {
  button.onClick.AddListener(std::move(method));
}

void MainMenuUIManager::OnBackButtonClicked() {
  Click();
  rc::SetActive(currentPanel, false);
  rc::SetActive(previousPanel, true);
  // From settings, the swap gives main menu and settings, and the line below replaces settings
  // with the exit panel. From the main menu it gives exit and main menu, so a second back closes
  // the exit panel again.
  std::swap(currentPanel, previousPanel);
  // Back on the main menu, the next back asks to quit rather than reopening the panel left.
  if (currentPanel == mainMenuPanel) previousPanel = exitPanel;
}

void MainMenuUIManager::OnExitYesClicked() {
  Click();
  rc::Device::Current().Quit();
}

void MainMenuUIManager::OnPrivacyPolicyOpenClicked() {
  Click();
  if (!privacyPolicyUrl.empty()) rc::Device::Current().OpenUrl(privacyPolicyUrl);
}

// activeInHierarchy also needs the screen's parents to be active, so the loading screen must not
// sit under a panel that is hidden.
bool MainMenuUIManager::Loading() const {
  return loading && loading->activeInHierarchy();
}

void MainMenuUIManager::LoadAsynchronously(const std::string& sceneName) {
  if (Loading()) return;
  StartCoroutine(LoadAfterTheLoadingScreen(sceneName));
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle during the wait.
rc::Sequence MainMenuUIManager::LoadAfterTheLoadingScreen(std::string sceneName) {
  rc::Time::SetTimeScale(1.0f);
  // From here Loading() holds, which turns away level presses, Esc and further loads until the
  // scene changes.
  rc::SetActive(loading, true);
  co_await rc::Seconds(kLoadingSeconds);
  rc::LoadSceneAsync(sceneName);
}

void MainMenuUIManager::Describe(rc::TypeBuilder<MainMenuUIManager>& t) {
  using M = MainMenuUIManager;
  // The strings are separate from the C++ names, so renaming a member does not change the name it
  // is bound under.
  t.Field("mainMenuPanel", &M::mainMenuPanel)
      .Field("levelSelectionPanel", &M::levelSelectionPanel)
      .Field("settingsPanel", &M::settingsPanel)
      .Field("privacyPolicyPanel", &M::privacyPolicyPanel)
      .Field("exitPanel", &M::exitPanel)
      .Field("garagePanel", &M::garagePanel)
      .Field("topBarPanel", &M::topBarPanel)
      .Field("loading", &M::loading)
      .Field("backButton", &M::backButton)
      .Field("instLevelParent", &M::instLevelParent)
      .Field("levelTemplates", &M::levelTemplates)
      .Field("cameraRig", &M::cameraRig)
      .Field("coinsText", &M::coinsText)
      .Field("privacyPolicyUrl", &M::privacyPolicyUrl)
      .Operation("OnMainMenuPlayClicked", &M::OnMainMenuPlayClicked)
      .Operation("OnLevelSelectionPlayClicked", &M::OnLevelSelectionPlayClicked)
      .Operation("OnSettingsClicked", &M::OnSettingsClicked)
      .Operation("PolicyClicked", &M::PolicyClicked)
      .Operation("GarageClicked", &M::GarageClicked)
      .Operation("ExitClicked", &M::ExitClicked)
      .Operation("OnBackButtonClicked", &M::OnBackButtonClicked)
      .Operation("OnExitYesClicked", &M::OnExitYesClicked)
      .Operation("OnPrivacyPolicyOpenClicked", &M::OnPrivacyPolicyOpenClicked);
}
RC_REGISTER_COMPONENT(MainMenuUIManager)

}  // namespace roadcrew
