/*
 * Turns a press on a rewarded button into a call of the gateway function. The button finds a
 * panel, the panel writes the kind into Data_Qn's static state and calls the gateway, and the
 * payout reads that state later. One kind is held at a time, so a later press overwrites an
 * earlier one.
 */
#include "ads/iap_panel.h"

#include <spdlog/spdlog.h>

#include "analytics/data_qn.h"

namespace roadcrew {

void IapPanel::Describe(rc::TypeBuilder<IapPanel>& t) {
  t.Operation("Back", &IapPanel::Back).Operation("ShowDebugger", &IapPanel::ShowDebugger);
}
RC_REGISTER_COMPONENT(IapPanel)

void IapPanel::OnEnable() {
  if (!instance_) instance_ = this;
}

void IapPanel::ShowRewardedAd(int AdType) {
  Data_Qn::AdType = AdType;
  if (!RewardedVideoGateway) {
    spdlog::warn(
        "Rewarded video for reward kind {} asked for, but no rewarded video source is "
        "connected",
        AdType);
    return;
  }
  // Re-armed only when a gateway exists; after the early return above, a repeated notification for
  // a paid request still finds the flag set.
  Data_Qn::isOnceRewardedDataQn = false;
  RewardedVideoGateway();
}

void IapPanel::Back() {
  gameObject().SetActive(false);
}

void IapPanel::ShowDebugger() {
  if (MediationDebugger) MediationDebugger();
}

void RewardedAdButton::Describe(rc::TypeBuilder<RewardedAdButton>& t) {
  t.Field("AdType", &RewardedAdButton::AdType)
      .Field("iapPanel", &RewardedAdButton::iapPanel)
      .Operation("ShowRewardedAd", &RewardedAdButton::ShowRewardedAd);
}
RC_REGISTER_COMPONENT(RewardedAdButton)

void RewardedAdButton::ShowRewardedAd() {
  IapPanel* panel = iapPanel ? iapPanel.Get() : IapPanel::Instance();
  if (!panel) {
    spdlog::warn("Rewarded button '{}': no IapPanel in the scene", gameObject().name());
    return;
  }
  panel->ShowRewardedAd(AdType);
}

}  // namespace roadcrew
