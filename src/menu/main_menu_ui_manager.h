#pragma once
// MainMenuUIManager: the "MainMenu" scene's panels and the way between them. It opens on the
// main menu over a still copy of the player's current level (scenery only: the level's script
// is removed before it can spawn a vehicle), and keeps the pair of panels the back button and
// Esc swap: from the main menu back opens the exit panel, from any other panel it returns to
// the main menu, where back opens the exit panel again. A level chosen is stored in
// "currentLevelPrefs" and "Gameplay" is loaded after the loading screen's five seconds.
//
// The level templates are the gameplay scene's own list (GameManager.allLevels) unless the
// scene sets its own, so a level is added in one place.

#include <functional>
#include <string>
#include <vector>

#include "core/scene_singleton.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class LevelControl;

class MainMenuUIManager : public SceneSingleton<MainMenuUIManager> {
  RC_COMPONENT(MainMenuUIManager, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> mainMenuPanel;
  rc::Ref<rc::GameObject> levelSelectionPanel;
  rc::Ref<rc::GameObject> settingsPanel;
  rc::Ref<rc::GameObject> privacyPolicyPanel;
  rc::Ref<rc::GameObject> exitPanel;
  rc::Ref<rc::GameObject> garagePanel;
  rc::Ref<rc::GameObject> topBarPanel;
  rc::Ref<rc::GameObject> loading;
  rc::Ref<rc::Button> backButton;
  rc::Ref<rc::GameObject> instLevelParent;
  std::vector<rc::TemplateRef> levelTemplates;  ///< entry N is level N; entry 0 a placeholder
  /// Set on the background level's spawn point, so the camera path frames its start.
  rc::Ref<rc::GameObject> cameraRig;
  rc::Ref<rc::Text> coinsText;  ///< the top bar's coin balance
  std::string privacyPolicyUrl;
  rc::Ref<rc::GameObject> currentPanel;
  rc::Ref<rc::GameObject> previousPanel;

  void Awake() override;
  void Start() override;
  void Update() override;

  void MainMenuInit();
  void SetCurrentAndPreviousPanel(rc::GameObject* current, rc::GameObject* previous);
  void OnMainMenuPlayClicked();
  void OnLevelButtonClicked(rc::GameObject& button);
  void OnLevelSelectionPlayClicked();
  void OnSettingsClicked();
  void PolicyClicked();
  void GarageClicked();
  void ExitClicked();
  void AddListenerOnButton(rc::Button& button, std::function<void()> method);
  void OnBackButtonClicked();
  void OnExitYesClicked();
  void OnPrivacyPolicyOpenClicked();
  void LoadAsynchronously(const std::string& sceneName);

  int PlayableLevels() const { return static_cast<int>(levelTemplates.size()) - 1; }
  bool Loading() const;

 private:
  void ReadGameplayLevelList();
  void BuildBackground();
  void FrameTheStart(const LevelControl& control);
  void Show(const rc::Ref<rc::GameObject>& panel, const rc::Ref<rc::GameObject>& from);
  rc::Sequence LoadAfterTheLoadingScreen(std::string sceneName);
};

}  // namespace roadcrew
