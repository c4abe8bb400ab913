#pragma once
// Data_Qn: the grant dispatcher of rewarded videos. A button stores the reward kind in
// `AdType` before it asks for a video; when a network reports the reward,
// RewardedAdWatched() pays that kind once (however many notifications arrive for the same
// request), raising RewardedAdShown first and sending the kind's Firebase event after:
//   1 doubles the level-complete reward and balance, 2 fills the fuel tank,
//   3 doubles the congratulations reward, 4 turns the spin wheel, 5 gives 1,000 coins.
// Any other kind pays nothing but still counts as paid. The component itself only keeps
// its object alive across scene loads.

#include <string>

#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class Data_Qn : public rc::Behaviour {
  RC_COMPONENT(Data_Qn, rc::Behaviour)
 public:
  static inline int AdType = 0;
  static inline bool isOnceRewardedDataQn = false;
  static inline rc::StaticEvent RewardedAdShown{"Data_Qn.RewardedAdShown"};

  /// Pays the pending reward once.
  static void RewardedAdWatched();
  /// The Firebase event sent after the grant of `kind`, or empty for a kind with no grant.
  static const char* GrantEventName(int kind);

  void Start() override;

  void CoinsAddition(int coins);
  void GoldAddition(int coins);
  void SendImpressionName(const std::string& adType, const std::string& status);
  void SendExcaptionName(const std::string& placeName, const std::string& name);
};

}  // namespace roadcrew
