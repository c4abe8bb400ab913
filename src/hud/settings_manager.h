#pragma once
// SettingsManager: the player's three settings — graphics quality, steering
// control mode, music and effects on or off. It applies the stored values when
// the gameplay scene starts, shows them on the settings page, and stores and
// applies every change at once.

#include "core/scene_singleton.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class SettingsManager : public SceneSingleton<SettingsManager> {
  RC_COMPONENT(SettingsManager, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> pauseRelatedBttns;
  rc::Ref<rc::GameObject> settingsRelatedBttns;
  rc::AssetRef<rc::Sprite> controllerButtonSelectedBG;
  rc::AssetRef<rc::Sprite> controllerButtonUnSelectedBG;
  rc::Ref<rc::GameObject> musicCheckboxTick;
  rc::Ref<rc::GameObject> sfxCheckboxTick;
  rc::Ref<rc::Button> lowBttn;
  rc::Ref<rc::Button> medBttn;
  rc::Ref<rc::Button> hiBttn;
  rc::Ref<rc::Button> musicBttn;
  rc::Ref<rc::Button> sfxBttn;
  rc::Ref<rc::Button> wheelBttn;
  rc::Ref<rc::Button> arrowBttn;
  rc::Ref<rc::Button> gyroBttn;

  /// Applies a graphics quality level to the renderer; set by the program
  /// (headless runs have none, and the level is only stored).
  static inline std::function<void(int)> applyQuality;

  void Start() override;

  void InitAllSettings();
  void InitSettingsUI();
  void AddListenersOnAllButtons();
  void QualityUI();
  void ControllerUI();
  void SoundUI();

  void OnQualityLowClicked();
  void OnQualityMediumClicked();
  void OnQualityHighClicked();
  void OnMusicClicked();
  void OnSfxClicked();
  void OnArrowsClicked();
  void OnWheelClicked();
  void OnGyroClicked();

 private:
  rc::Sequence InitAllSettingsRoutine();
  void SetQuality(int level);
  void SetControlMode(int mode);
  void Highlight(int chosen, std::initializer_list<std::pair<int, rc::Button*>> buttons);
};

}  // namespace roadcrew
