#pragma once
// The small components that ask for ads from the panels they sit on:
//   Adscaller_Qn         an interstitial request each time its panel is enabled
//   AdsCaller_Delayed    the same, `delayTime` scaled seconds after enabling
//   RectBannerManager    the medium rectangle while enabled (or, with isRev,
//                        hidden 100 ms after enabling); hidden when disabled
//   BannerManager        the banner, before its first frame
//   DestroyAdsLoadPannel removes its own object 0.3 s after it is enabled
//   AdsTest_Qn           the navigation of the ad test scene
// Everything reaches the ads through AdsManager::Insatance(); with no ad
// manager in the run they do nothing.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class Adscaller_Qn : public rc::Behaviour {
  RC_COMPONENT(Adscaller_Qn, rc::Behaviour)
 public:
  bool isMaxAd = false;
  bool isLoading = false;
  bool isDelay = false;

  void OnEnable() override;
};

class AdsCaller_Delayed : public rc::Behaviour {
  RC_COMPONENT(AdsCaller_Delayed, rc::Behaviour)
 public:
  float delayTime = 0.0f;  // scaled seconds
  bool isMaxAd = false;
  bool isLoading = false;
  bool isDelay = false;

  void OnEnable() override;
  void ShowInterstitialAd();
};

class RectBannerManager : public rc::Behaviour {
  RC_COMPONENT(RectBannerManager, rc::Behaviour)
 public:
  static constexpr int kHideDelayMs = 100;
  bool isRev = false;

  void OnEnable() override;
  void OnDisable() override;
  void ShowBanner();
  void HideBanner();

 private:
  rc::Sequence HideAfterDelay();
};

class BannerManager : public rc::Behaviour {
  RC_COMPONENT(BannerManager, rc::Behaviour)
 public:
  void Start() override;
};

class DestroyAdsLoadPannel : public rc::Behaviour {
  RC_COMPONENT(DestroyAdsLoadPannel, rc::Behaviour)
 public:
  static constexpr double kDelaySeconds = 0.3;
  void OnEnable() override;
};

class AdsTest_Qn : public rc::Behaviour {
  RC_COMPONENT(AdsTest_Qn, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> MainMenuPannel;
  rc::Ref<rc::GameObject> selectionPannel;

  void BtnMainMenu();
  void BtnSelection();
  void BtnGamePlay();
};

}  // namespace roadcrew
