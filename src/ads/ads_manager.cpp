#include "ads/ads_manager.h"

#include <spdlog/spdlog.h>

#include "platform/ads/ad_service.h"
#include "platform/device/device.h"

namespace roadcrew {

rc::AdNetwork* AdsManager::Network() const {
  rc::AdService* service = rc::AdService::Current();
  return service ? &service->Network(kMediationNetwork) : nullptr;
}

void AdsManager::Awake() {
  if (!instance_) instance_ = this;
  rc::DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
  rc::Device::Current().SetTargetFrameRate(60);
  rc::AdNetwork* network = Network();
  if (!network) {
    spdlog::warn("AdsManager: no ad service is running; ads are off");
    return;
  }
  initializedToken_ = network->onInitialized.Add([this] { OnSdkInitialized(); });
  network->Initialize(MaxSdkKey);
}

void AdsManager::Update() {
  TimeDuration += rc::Time::deltaTime();
}

void AdsManager::OnSdkInitialized() {
  spdlog::info("MAX SDK Initialized");
  rc::AdNetwork* network = Network();
  loadedToken_ =
      network->onLoaded.Add([this](const std::string& id, const rc::AdInfo&) { OnLoaded(id); });
  loadFailedToken_ = network->onLoadFailed.Add([this](const std::string& id, int code) {
    if (id == AppOpenAdUnitId) spdlog::info("App open ad failed to load with error code: {}", code);
  });
  InitializeBannerAds();
  InitializeAppOpenAds();
}

void AdsManager::OnLoaded(const std::string& adUnitId) {
  if (adUnitId == AppOpenAdUnitId) spdlog::info("App open ad loaded");
}

void AdsManager::InitializeBannerAds() {
  Network()->CreateBanner(rc::AdFormat::Banner, BannerAdUnitId, rc::BannerPosition::TopCenter);
  if (bannerWanted_) Network()->ShowBanner(BannerAdUnitId);
}

void AdsManager::InitializeAppOpenAds() {
  LoadAppOpen();
}

void AdsManager::ShowBanner() {
  bannerWanted_ = true;
  rc::AdNetwork* network = Network();
  if (network) network->ShowBanner(BannerAdUnitId);
}

void AdsManager::HideBanner() {
  bannerWanted_ = false;
  if (rc::AdNetwork* network = Network()) network->HideBanner(BannerAdUnitId);
}

void AdsManager::LoadAppOpen() {
  if (rc::AdNetwork* network = Network()) network->Load(rc::AdFormat::AppOpen, AppOpenAdUnitId);
}

void AdsManager::ShowAdIfReady() {
  rc::AdNetwork* network = Network();
  if (!network) return;
  if (network->IsReady(AppOpenAdUnitId)) {
    network->Show(AppOpenAdUnitId);
  } else {
    LoadAppOpen();
  }
}

void AdsManager::OnApplicationPause(bool paused) {
  if (paused) return;
  if (isInterstialAdPresent) {
    isInterstialAdPresent = false;
    return;
  }
  ShowAdIfReady();
}

void AdsManager::OnDestroy() {
  rc::AdNetwork* network = Network();
  if (!network) return;
  network->onInitialized.Remove(initializedToken_);
  network->onLoaded.Remove(loadedToken_);
  network->onLoadFailed.Remove(loadFailedToken_);
}

void AdsManager::Describe(rc::TypeBuilder<AdsManager>& t) {
  using A = AdsManager;
  t.Field("MaxSdkKey", &A::MaxSdkKey)
      .Field("InterstitialAdUnitId", &A::InterstitialAdUnitId)
      .Field("RewardedAdUnitId", &A::RewardedAdUnitId)
      .Field("BannerAdUnitId", &A::BannerAdUnitId)
      .Field("MRecAdUnitId", &A::MRecAdUnitId)
      .Field("AppOpenAdUnitId", &A::AppOpenAdUnitId)
      .Operation("ShowAdIfReady", &A::ShowAdIfReady)
      .Operation("ShowBanner", &A::ShowBanner)
      .Operation("HideBanner", &A::HideBanner)
      .Operation("LoadAppOpen", &A::LoadAppOpen);
}
RC_REGISTER_COMPONENT(AdsManager)

}  // namespace roadcrew
