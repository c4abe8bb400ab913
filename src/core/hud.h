#pragma once
// Hud: the gameplay interface as the rest of the game sees it — the operations
// the game manager, missions, level scripts, tools, the economy and the reward
// dispatcher call, the widgets they show or hide, and the HUD's static events.
// The HUD's GameplayUIController implements it; every other folder holds this
// interface and never the HUD's own header, so the HUD can change without them
// and no feature grows it. A mission's parts take it from their MissionContext;
// the scene's other parts find it with FindHud().

#include <string>

#include "platform/time/static_event.h"

namespace rc {
class Button;
class GameObject;
}  // namespace rc

namespace roadcrew {

class Hud {
 public:
  // --- the widgets others show or hide ----------------------------------------------------
  /// The driving controls' canvas, shown while the player drives.
  virtual rc::GameObject* DriveCanvas() const = 0;
  /// The canvas the tools' own on-screen controls are shown on.
  virtual rc::GameObject* ToolLayer() const = 0;
  virtual rc::Button* PauseButton() const = 0;
  virtual rc::GameObject* MainMenuPanel() const = 0;
  virtual rc::GameObject* TopBarPanel() const = 0;
  virtual rc::GameObject* ParticlesCanvas() const = 0;

  // --- the level's start and outcome --------------------------------------------------------
  /// The start-up loading overlay (or, with `second`, the second one) closes `seconds` from now.
  virtual void CloseLoadingOverlay(bool second, float seconds) = 0;
  virtual void MissionCompleted() = 0;
  virtual void MissionFailed() = 0;
  virtual void OnHomeClicked() = 0;

  // --- coins and rewards ----------------------------------------------------------------------
  virtual void AddCoins(int numOfCoinsToAdd) = 0;
  virtual void UpdateCoins() = 0;
  virtual void DoubleScore() = 0;
  virtual void ShowCongratulationsPanel(int earnedMoney) = 0;
  virtual void OnCongratulationsDoubleClicked() = 0;
  virtual void OnWatchVidToGetCoinsClicked() = 0;

  // --- overlays and objectives ----------------------------------------------------------------
  virtual void FadeInFadeOut() = 0;
  /// Stops every timed sequence the HUD has running (the camera's swing back after Play, ...).
  virtual void StopTimedSequences() = 0;
  /// Shows the generic objective banner with `text` after `showDelay` ms, for `offDelay` ms.
  virtual void ShowGenericObjective(const std::string& text, int showDelay, int offDelay) = 0;

 protected:
  ~Hud() = default;
};

/// The HUD's static events, declared here so the rest of the game can listen to them;
/// GameplayUIController names them as its own.
struct HudEvents {
  static inline rc::StaticEvent OnPlayClicked{"GameplayUIController.OnPlayClicked"};
  static inline rc::StaticEvent OnMissionComplete{"GameplayUIController.OnMissionComplete"};
  /// Raised by every MissionFailed(), whoever calls it (a fail volume, a pedestrian struck,
  /// a crossing run into), so a run can tell a failed mission from one still going.
  static inline rc::StaticEvent OnMissionFailed{"GameplayUIController.OnMissionFailed"};
  static inline rc::StaticEvent OnNextClicked_{"GameplayUIController.OnNextClicked_"};
};

/// The HUD of the loaded scenes (the first found, inactive ones too), or null.
Hud* FindHud();

}  // namespace roadcrew
