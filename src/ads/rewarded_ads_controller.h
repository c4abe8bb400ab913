#pragma once
// RewardedAdsController: the one gateway to rewarded videos, kept alive
// across scene loads. IapPanel's rewarded buttons reach it through
// IapPanel::RewardedVideoGateway once it exists: each request re-arms the
// grant (so it can be paid once) and asks AdsManager for a video. A failure
// while asking is reported to GameAnalytics and swallowed, so the button
// stays usable.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class RewardedAdsController : public rc::Behaviour {
  RC_COMPONENT(RewardedAdsController, rc::Behaviour)
 public:
  static RewardedAdsController* Instance() { return instance_.Get(); }

  void Awake() override;
  void OnDestroy() override;

  void ShowRewardedAd();

 private:
  static inline rc::Ref<RewardedAdsController> instance_;
};

}  // namespace roadcrew
