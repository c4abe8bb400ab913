#pragma once
// HouseAds: the game's own creatives in the ad overlay's slots, drawn whenever the simulated
// networks fill. The engine's AdOverlay shows, places and hides the slots; this component
// fills them from the house-ad catalogue (house_ad_catalogue.h):
//   - the banner and the medium rectangle invite to a level (an open one not yet played
//     first): its picture, mission kind and title, and a PLAY button that takes the player
//     there through the level's own menu;
//   - a full-screen ad is the level's picture swept across the screen with its kind, title
//     and headline and a bar of the time gone; a rewarded video counts down to its reward,
//     an interstitial offers SKIP once `skipAfterSeconds` have passed.
// Each new creative takes the next level in turn, so two on screen at once differ.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/house/house_ad_catalogue.h"
#include "platform/ads/ad_network.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/graphic.h"

namespace roadcrew {

class HouseAds : public rc::Behaviour {
  RC_COMPONENT(HouseAds, rc::Behaviour)
 public:
  rc::Ref<rc::UiImage> bannerPicture;
  rc::Ref<rc::Text> bannerKind;
  rc::Ref<rc::Text> bannerTitle;
  rc::Ref<rc::UiImage> mrecPicture;
  rc::Ref<rc::Text> mrecKind;
  rc::Ref<rc::Text> mrecTitle;
  rc::Ref<rc::UiImage> videoPicture;
  rc::Ref<rc::Text> videoKind;
  rc::Ref<rc::Text> videoTitle;
  rc::Ref<rc::Text> videoHeadline;
  rc::Ref<rc::GameObject> timer;
  rc::Ref<rc::Text> timerText;
  rc::Ref<rc::GameObject> progressFill;
  rc::Ref<rc::GameObject> closeButton;
  rc::Ref<rc::GameObject> skipButton;
  float skipAfterSeconds = 5.0f;
  float sweepUnits = 96.0f;  ///< how far the picture travels each way, canvas units

  void LateUpdate() override;

  /// The PLAY buttons: the level the banner or the medium rectangle invites to.
  void PlayBanner();
  void PlayMRec();
  /// The level a slot shows ("" while it is hidden), for tests and scripts.
  const std::string& BannerLevel() const { return banner_.level; }
  const std::string& MRecLevel() const { return mrec_.level; }
  const std::string& VideoLevel() const { return video_.level; }

 private:
  struct Slot {
    bool visible = false;
    std::string level;
    std::string adUnitId;
  };
  bool Ready();
  std::vector<HouseAdChoice> Choices() const;
  const HouseAdLevel* Choose();
  void Fill(Slot& slot, bool visible, const std::string& adUnitId,
            const rc::Ref<rc::UiImage>& picture, const rc::Ref<rc::Text>& kind,
            const rc::Ref<rc::Text>& title);
  void ShowBanners();
  void ShowVideo();
  void ShowVideoTimer(rc::AdFormat format, double shown, double left);
  void Play(const std::string& level);
  std::shared_ptr<const rc::Sprite> Picture(const HouseAdLevel& level);

  Slot banner_, mrec_, video_;
  int turn_ = 0;
  bool loaded_ = false;
  std::optional<HouseAdCatalogue> catalogue_;
  std::vector<std::string> campaign_;  // campaign_[n - 1] is level n
  std::map<std::string, std::shared_ptr<const rc::Sprite>> pictures_;
};

}  // namespace roadcrew
