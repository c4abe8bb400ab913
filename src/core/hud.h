#pragma once
// Hud: the gameplay interface as missions, level scripts and tools see it —
// the operations they call and the widgets they show or hide. The HUD's
// GameplayUIController implements it; the rest of the game holds this
// interface (from its MissionContext) and never the HUD's own header, so the
// HUD can change without them and no feature grows it.

#include <string>

namespace rc {
class Button;
class GameObject;
}  // namespace rc

namespace roadcrew {

class Hud {
 public:
  /// The driving controls' canvas, shown while the player drives.
  virtual rc::GameObject* DriveCanvas() const = 0;
  /// The canvas the tools' own on-screen controls are shown on.
  virtual rc::GameObject* ToolLayer() const = 0;
  virtual rc::Button* PauseButton() const = 0;

  virtual void MissionCompleted() = 0;
  virtual void MissionFailed() = 0;
  virtual void AddCoins(int numOfCoinsToAdd) = 0;
  virtual void UpdateCoins() = 0;
  virtual void FadeInFadeOut() = 0;
  /// Shows the generic objective banner with `text` after `showDelay` ms, for `offDelay` ms.
  virtual void ShowGenericObjective(const std::string& text, int showDelay, int offDelay) = 0;

 protected:
  ~Hud() = default;
};

}  // namespace roadcrew
