#pragma once
// IapPanel: the panel component whose buttons ask for rewarded videos by reward kind (see
// Data_Qn for the kinds). A request stores the kind, re-arms the grant so the request can be
// paid once, and hands the request to the rewarded-video gateway that the ad side connects
// (RewardedVideoGateway). RewardedAdButton sits on a button and makes the request with the
// kind set in the scene, since a button's content call carries no argument.

#include <functional>
#include <string>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class IapPanel : public rc::Behaviour {
  RC_COMPONENT(IapPanel, rc::Behaviour)
 public:
  static IapPanel* Instance() { return instance_.Get(); }

  /// Shows a rewarded video (or its substitute); set by the ad side. While it is unset no
  /// video can be shown, so nothing is paid.
  static inline std::function<void()> RewardedVideoGateway;
  /// Opens the mediation network's debugger; set by the ad side.
  static inline std::function<void()> MediationDebugger;

  void OnEnable() override;

  void ShowRewardedAd(int AdType);
  /// Closes the panel's own object.
  void Back();
  void ShowDebugger();

 private:
  static inline rc::Ref<IapPanel> instance_;
};

class RewardedAdButton : public rc::Behaviour {
  RC_COMPONENT(RewardedAdButton, rc::Behaviour)
 public:
  int AdType = 0;
  /// The panel that makes the request; the scene's IapPanel when unset.
  rc::Ref<IapPanel> iapPanel;

  void ShowRewardedAd();
};

}  // namespace roadcrew
