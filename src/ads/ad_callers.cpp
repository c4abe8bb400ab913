/*
 * Turns scene events on panels and buttons into calls on AdsManager, which decides what is shown
 * and when. Each ad request looks the manager up afresh and is dropped when there is none, so no
 * component here keeps ad state of its own. The delayed variants wait first, through a named
 * Invoke or a coroutine, and then take the same route. Two components touch no ads: one removes
 * its own object, the other switches test panels and scenes.
 */
#include "ads/ad_callers.h"

#include "ads/ads_manager.h"
#include "platform/scene/scene_manager.h"

namespace roadcrew {

void Adscaller_Qn::OnEnable() {
  if (AdsManager* ads = AdsManager::Insatance()) ads->ShowInt(isLoading, isDelay, isMaxAd);
}

void Adscaller_Qn::Describe(rc::TypeBuilder<Adscaller_Qn>& t) {
  t.Field("isMaxAd", &Adscaller_Qn::isMaxAd)
      .Field("isLoading", &Adscaller_Qn::isLoading)
      .Field("isDelay", &Adscaller_Qn::isDelay);
}
RC_REGISTER_COMPONENT(Adscaller_Qn)

void AdsCaller_Delayed::OnEnable() {
  // The string matches the operation name registered in Describe, so a rename has to change both.
  // If isDelay is set and an ad is ready, ShowInt adds its own wait after delayTime.
  Invoke("ShowInterstitialAd", delayTime);
}

void AdsCaller_Delayed::ShowInterstitialAd() {
  if (AdsManager* ads = AdsManager::Insatance()) ads->ShowInt(false, isDelay, isMaxAd);
}

void AdsCaller_Delayed::Describe(rc::TypeBuilder<AdsCaller_Delayed>& t) {
  t.Field("delayTime", &AdsCaller_Delayed::delayTime)
      .Field("isMaxAd", &AdsCaller_Delayed::isMaxAd)
      .Field("isLoading", &AdsCaller_Delayed::isLoading)
      .Field("isDelay", &AdsCaller_Delayed::isDelay)
      .Operation("ShowInterstitialAd", &AdsCaller_Delayed::ShowInterstitialAd);
}
RC_REGISTER_COMPONENT(AdsCaller_Delayed)

void RectBannerManager::OnEnable() {
  // With isRev set the rectangle is hidden after the delay and this component's OnEnable never
  // shows it.
  if (isRev) {
    RunAsync(HideAfterDelay());
  } else {
    ShowBanner();
  }
}

void RectBannerManager::OnDisable() {
  HideBanner();
}

rc::Sequence RectBannerManager::HideAfterDelay() {
  co_await rc::Delay(kHideDelayMs);
  HideBanner();
}

void RectBannerManager::ShowBanner() {
  if (AdsManager* ads = AdsManager::Insatance()) ads->ShowMRecAdBanner();
}

void RectBannerManager::HideBanner() {
  if (AdsManager* ads = AdsManager::Insatance()) ads->HideMRecAdBanner();
}

void RectBannerManager::Describe(rc::TypeBuilder<RectBannerManager>& t) {
  t.Field("isRev", &RectBannerManager::isRev)
      .Operation("ShowBanner", &RectBannerManager::ShowBanner)
      .Operation("HideBanner", &RectBannerManager::HideBanner);
}
RC_REGISTER_COMPONENT(RectBannerManager)

void BannerManager::Start() {
  if (AdsManager* ads = AdsManager::Insatance()) ads->ShowBanner();
}

void BannerManager::Describe(rc::TypeBuilder<BannerManager>&) {}
RC_REGISTER_COMPONENT(BannerManager)

void DestroyAdsLoadPannel::OnEnable() {
  // The whole game object goes, with everything else attached to it, not just this component.
  rc::Destroy(&gameObject(), kDelaySeconds);
}

void DestroyAdsLoadPannel::Describe(rc::TypeBuilder<DestroyAdsLoadPannel>&) {}
RC_REGISTER_COMPONENT(DestroyAdsLoadPannel)

void AdsTest_Qn::BtnMainMenu() {
  // Each reference is tested separately, so one unset panel does not stop the other from
  // switching.
  if (MainMenuPannel) MainMenuPannel->SetActive(true);
  if (selectionPannel) selectionPannel->SetActive(false);
}

void AdsTest_Qn::BtnSelection() {
  if (MainMenuPannel) MainMenuPannel->SetActive(false);
  if (selectionPannel) selectionPannel->SetActive(true);
}

// The test scene's button names the gameplay scene by its real name: the
// "GamePlay" it once named is no scene of this game, and loading it would fail.
void AdsTest_Qn::BtnGamePlay() {
  rc::LoadSceneAsync("Gameplay");
}

void AdsTest_Qn::Describe(rc::TypeBuilder<AdsTest_Qn>& t) {
  t.Field("MainMenuPannel", &AdsTest_Qn::MainMenuPannel)
      .Field("selectionPannel", &AdsTest_Qn::selectionPannel)
      .Operation("BtnMainMenu", &AdsTest_Qn::BtnMainMenu)
      .Operation("BtnSelection", &AdsTest_Qn::BtnSelection)
      .Operation("BtnGamePlay", &AdsTest_Qn::BtnGamePlay);
}
RC_REGISTER_COMPONENT(AdsTest_Qn)

}  // namespace roadcrew
