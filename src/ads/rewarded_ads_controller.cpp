/*
 * Connects the panel's rewarded gateway to the ad manager. The first controller to wake installs a
 * function in IapPanel; calling it re-arms the grant and asks AdsManager for a video, while
 * payment comes later through Data_Qn.
 */
#include "ads/rewarded_ads_controller.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>

#include "ads/ads_manager.h"
#include "ads/iap_panel.h"
#include "analytics/data_qn.h"
#include "analytics/game_analytics.h"

namespace roadcrew {

void RewardedAdsController::Awake() {
  rc::DontDestroyOnLoad(gameObject());
  if (instance_) return;
  instance_ = this;
  // Captures nothing and looks the controller up at call time, so the stored function holds no
  // pointer that could dangle.
  IapPanel::RewardedVideoGateway = [] {
    if (RewardedAdsController* controller = Instance()) controller->ShowRewardedAd();
  };
}

void RewardedAdsController::OnDestroy() {
  // A duplicate being destroyed must not disconnect the gateway that the registered controller
  // installed.
  if (instance_.Get() != this) return;
  IapPanel::RewardedVideoGateway = nullptr;
}

void RewardedAdsController::ShowRewardedAd() {
  Data_Qn::isOnceRewardedDataQn = false;
  try {
    AdsManager* ads = AdsManager::Insatance();
    if (!ads) throw std::runtime_error("there is no ad manager in this run");
    ads->ShowRewardedAd();
  } catch (const std::exception& error) {
    spdlog::warn("ShowRewarded Ads Here{}", error.what());
    GameAnalytics::NewErrorEvent(GAErrorSeverity::Warning,
                                 std::string("ShowRewarded Ads Here") + error.what());
  }
}

void RewardedAdsController::Describe(rc::TypeBuilder<RewardedAdsController>& t) {
  t.Operation("ShowRewardedAd", &RewardedAdsController::ShowRewardedAd);
}
RC_REGISTER_COMPONENT(RewardedAdsController)

}  // namespace roadcrew
