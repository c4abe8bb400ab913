#pragma once
// GameplayUIController: the in-level interface of the gameplay scene — the
// driving-controls canvas, the in-game main menu, the outcome panels, the
// reward panels, pop-ups and loading overlays — and what happens when a
// mission is completed or failed. One class; its operations are grouped by
// concern: outcome (gameplay_ui_outcome.cpp), coins and rewards
// (gameplay_ui_rewards.cpp), pause and navigation (gameplay_ui_navigation.cpp),
// overlays, fades, pop-ups and objectives (gameplay_ui_overlays.cpp).

#include <string>
#include <vector>

#include "core/car_components.h"
#include "core/hud.h"
#include "core/scene_singleton.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class GameplayUIController : public SceneSingleton<GameplayUIController>, public Hud {
  RC_COMPONENT(GameplayUIController, rc::Behaviour)
 public:
  // --- scene wiring (set in the scene) -----------------------------------------------------
  rc::Ref<rc::GameObject> particlesCanvas;
  rc::Ref<rc::GameObject> mainCanvas;
  rc::Ref<rc::GameObject> coinsAnimation;
  rc::Ref<rc::GameObject> pauseSettingsPanel;
  rc::Ref<rc::GameObject> gameplayInitLoading;
  rc::Ref<rc::GameObject> gameplayInitLoadingSecond;
  rc::Ref<rc::GameObject> loading;
  rc::Ref<rc::GameObject> fade;
  rc::Ref<rc::GameObject> driveCanvas;
  /// The canvas the tools show their own controls on.
  rc::Ref<rc::GameObject> toolCanvas;
  rc::Ref<rc::GameObject> exitPanel;
  rc::Ref<rc::GameObject> privacyPolicyPanel;
  rc::Ref<rc::GameObject> objectivePanelGeneric;
  rc::Ref<rc::GameObject> topbarPanel;
  rc::Ref<rc::GameObject> congratulationsPanel;
  rc::Ref<rc::GameObject> dailyRewardPanel;
  rc::Ref<rc::GameObject> spinWheelPanel;
  rc::Ref<rc::GameObject> getCoinsPanel;
  rc::Ref<rc::GameObject> poppingTextPanel;
  rc::Ref<rc::GameObject> poppingTextParticles;
  rc::Ref<rc::Text> poppingText;
  std::vector<std::string> poppingTexts;
  rc::Ref<rc::GameObject> missionCompletePanel;
  rc::Ref<rc::GameObject> confettiParticles;
  rc::Ref<rc::GameObject> scoreText;
  rc::Ref<rc::GameObject> coinTextLevelComplete;
  rc::Ref<rc::GameObject> missionCompleteTextSticker;
  rc::Ref<rc::GameObject> textImage;
  std::vector<rc::AssetRef<rc::Sprite>> textSprites;
  rc::Ref<rc::GameObject> missionFailPanel;
  rc::Ref<rc::GameObject> mainMenuPanel;
  rc::Ref<rc::GameObject> coinsText;
  rc::Ref<rc::Button> pauseButton;
  rc::Ref<rc::Button> settingsButton;
  rc::Ref<rc::Text> levelNumText;
  rc::Ref<rc::GameObject> forklifterUpDownBttns;
  rc::Ref<rc::Text> earnedCoinsText;
  rc::Ref<rc::GameObject> doubleRewardBttn;
  /// Settings of the build: the privacy-policy page and the store's details page
  /// (the application identifier is appended, percent-encoded).
  std::string privacyPolicyUrl = "https://roadcrew.example.org/privacy";
  std::string storePageUrl = "https://play.google.com/store/apps/details?id=";

  // --- state --------------------------------------------------------------------------------
  rc::Ref<CarComponents> playeCarComponents;
  int currentDisplayReward = 0;
  int targetReward = 0;
  int currentCoins = 0;
  int targetCoins = 0;
  int levelNum = 1;
  bool failureReported = false;  // analytics hears of one failure a run, however many follow

  // --- static events ------------------------------------------------------------------------
  static constexpr rc::StaticEvent& OnPlayClicked = HudEvents::OnPlayClicked;
  static constexpr rc::StaticEvent& OnMissionComplete = HudEvents::OnMissionComplete;
  static constexpr rc::StaticEvent& OnMissionFailed = HudEvents::OnMissionFailed;
  static constexpr rc::StaticEvent& OnNextClicked_ = HudEvents::OnNextClicked_;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // --- what missions, level scripts and tools see (Hud) -----------------------------------------
  rc::GameObject* DriveCanvas() const override { return driveCanvas.Get(); }
  rc::GameObject* ToolLayer() const override { return toolCanvas.Get(); }
  rc::Button* PauseButton() const override { return pauseButton.Get(); }
  rc::GameObject* MainMenuPanel() const override { return mainMenuPanel.Get(); }
  rc::GameObject* TopBarPanel() const override { return topbarPanel.Get(); }
  rc::GameObject* ParticlesCanvas() const override { return particlesCanvas.Get(); }
  void CloseLoadingOverlay(bool second, float seconds) override;

  // --- outcome ------------------------------------------------------------------------------
  void GetCarComponents();
  void MissionCompleted() override;
  void MissionFailed() override;

  // --- coins and rewards --------------------------------------------------------------------
  void AddCoins(int numOfCoinsToAdd) override;
  void UpdateCoins() override;
  static std::string GetValueFormated(int val);
  void DoubleScore() override;
  void ShowCongratulationsPanel(int earnedMoney) override;
  void OnCongratulationsDoubleClicked() override;
  void OnCongratulationsBackClicked();
  void OnWatchVidToGetCoinsClicked() override;
  void OnGetCoinsCLicked();
  void OnGetCoinsBackClicked();
  void OnDailyRewardButtonClicked();
  void OnDailyRewardBackClicked();
  void OnDailyRewardClaimed(int value);

  // --- pause and navigation -----------------------------------------------------------------
  void AddListenersOnPauseNSettingButton();
  void ShowPrivacyPolicy();
  void OnPauseClicked();
  void OnSettingsClicked();
  void OnSettingsSaveResumeClicked();
  void OnMenuPlayClicked();
  void OnNextClicked();
  void OnReplayClicked();
  void OnLevelCompleteReplayClicked();
  void OnHomeClicked() override;
  void OnExitYesClicked();
  void OnPrivacyPolicyClicked();
  void OnRateUsClicked();
  void OnClickedIncementLevel_Testing();
  void OnClickReload_Testing();

  // --- overlays, fades, pop-ups and objectives ------------------------------------------------
  rc::Sequence InitLoadingState(bool state, float delayTime);
  rc::Sequence InitLoadingStateSecond(bool state, float delayTime);
  void FadeIn();
  void FadeIn(float fadeTime);
  void FadeOut(float fadeOutTime);
  void FadeInFadeOut() override;
  void StopTimedSequences() override { StopAllCoroutines(); }
  void TurnOnPoppingText(const std::string& text);
  void ShowGenericObjective(const std::string& text, int showDelay, int offDelay) override;
  void LerpDriveCamera();

 private:
  // Outcome.
  void UnlockLevel();
  void RecordLevelResult();
  rc::Sequence MissionCompletionSequence();
  rc::Sequence ShowMissionCompletePanel();
  rc::Sequence MissionFailedSequence();
  rc::Sequence ShowMissionFailedPanel();
  // Coins and rewards.
  rc::Sequence IncrementSequence(rc::Ref<rc::Text> label, int targetValue, int startingValue);
  rc::Sequence ScoreIncrease();
  rc::Sequence DoubleScoreSequence();
  /// Counts `label` (and `alongside`, when given) up from `current` to `target`.
  rc::Sequence CountUp(rc::Ref<rc::GameObject> label, int& current, int target,
                       rc::Ref<rc::GameObject> alongside = {});
  rc::Sequence ShowCongratulationsRoutine(int earnedMoney);
  rc::Sequence CongratulationsDoubleRoutine();
  void SwitchVehicleSound(bool on);
  // Navigation.
  rc::Sequence LoadAsynchronously(std::string sceneName);
  void PlayGameplayTrack();
  void Click();
  // Overlays.
  rc::Sequence FadeTo(float alpha, float seconds);
  rc::Sequence FadeOutRoutine(float fadeOutTime);
  rc::Sequence TextPopUp(std::string poppingText_);
  rc::Sequence ShowGenericObjectiveRoutine(std::string text, int showDelay, int offDelay);
  rc::Sequence LerpDriveCameraRoutine();
};

/// The text widget on `holder`, or null.
rc::Text* TextOn(rc::GameObject* holder);
/// Sets the text widget on `holder`, if it has one.
void SetTextOn(rc::GameObject* holder, const std::string& text);

}  // namespace roadcrew
