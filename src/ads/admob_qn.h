#pragma once
// AdMob_Qn: the second ad network behind AdsManager. It keeps one
// interstitial and one rewarded video loading or loaded, offers readiness
// tests and shows, and lets an interstitial stand in for a rewarded video.
//
// This network notifies on its own worker thread. Its handlers therefore only
// record what happened in an inbox of atomic flags and a locked queue that
// the component owns jointly with them (so a late notification never touches
// a destroyed component); Update, on the main loop, acts on the inbox: the
// reloads, the analytics events and the grant. A reward crosses only through
// the flag `givereward`, read and cleared once a frame.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/scene/component_registry.h"

namespace rc {
class WorkerAdNetwork;
}

namespace roadcrew {

class AdMob_Qn : public rc::Behaviour {
  RC_COMPONENT(AdMob_Qn, rc::Behaviour)
 public:
  /// The fallback network's name in the ad service.
  static constexpr const char* kFallbackNetwork = "AdMob";

  /// The AdMob application id, "ca-app-pub-<16 digits>~<10 digits>" (a setting).
  std::string appId;
  /// Ad unit ids, "ca-app-pub-<16 digits>/<10 digits>" (settings).
  std::string interstitialID;
  std::string rewardedID;
  /// The interstitial on screen stands in for a rewarded video.
  bool isrewarded = false;
  /// A reward is due; paid on the next frame.
  static inline std::atomic<bool> givereward{false};

  static AdMob_Qn* Instance() { return instance_.Get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool IsInterstitialReady();
  bool ShowAdMobSimpleInterstitial(bool rewarded);
  bool IsRewardedAvalivel();
  void ShowRewardedAd();

  static bool IsValidAppId(const std::string& id);
  static bool IsValidAdUnitId(const std::string& id);

 private:
  /// What the worker's notifications leave for the main loop.
  struct Inbox {
    std::atomic<bool> initialized{false};
    std::atomic<bool> interstitialLoading{false};
    std::atomic<bool> rewardedLoading{false};
    std::atomic<bool> interstitialClosed{false};
    std::atomic<bool> rewardedClosed{false};
    std::atomic<int> rewardsEarned{0};
    std::mutex mutex;  // guards paid
    std::vector<rc::AdInfo> paid;
  };

  rc::WorkerAdNetwork* Network() const;
  void Subscribe(rc::WorkerAdNetwork& network);
  void RequestInterstitial();
  void LoadRewardedVideo();
  void HandleInbox();
  void ReportPaid(const rc::AdInfo& info);

  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  bool sdkStarted_ = false;
  rc::Subscriptions subscriptions_;
  static inline rc::Ref<AdMob_Qn> instance_;
};

}  // namespace roadcrew
