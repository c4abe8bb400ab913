#pragma once
// SplashToMainMenu: the boot scene's choice of flow. It stores which flow was
// taken, shows that flow's loading screen, decides whether the device may use
// post-processing, and 5 seconds later asks for the app-open ad and loads
// "Gameplay" or "MainMenu".

#include <functional>
#include <string>

#include "core/game_flow.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class SplashToMainMenu : public rc::Behaviour {
  RC_COMPONENT(SplashToMainMenu, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> loadingToMainMenu;
  rc::Ref<rc::GameObject> loadingToGameplay;
  GameFlow gameFlow = GameFlow::DirectGame;

  /// Whether the scene is post-processed, set once per boot: with the setting on "auto"
  /// (PostFxSetting), when the device has more than 3072 MB of memory and a GPU that draws
  /// in hardware.
  static inline bool postFxActive = false;
  /// Asks the ad manager, which core does not include, for the app-open ad; the ads set
  /// it at start-up. Unset, no ad is asked for.
  static std::function<void()>& AppOpenAdRequest();

  void Start() override;
  void DirectGameplay();
  void MainMenuFlow();
  void QualityCheck();
  /// Sets `postFxActive` from the post-processing setting, the memory and the renderer; the
  /// boot calls it once, the settings page again when the player changes the setting.
  static void DecidePostFx();
  rc::Sequence LoadAsynchronously(std::string sceneName);
};

}  // namespace roadcrew
