#pragma once
// AdOverlay: draws what the ad networks have on screen with the interface
// toolkit, on a canvas above the game. A full-screen ad is a placeholder
// panel with an "Ad" label, its format, a countdown and a close button (the
// panel itself is the ad's clickable area); banners and medium rectangles
// are bars at their positions; the toast sits at the bottom centre. The
// widgets come from the overlay's template (content/ui/ads/); this component
// only shows, hides, places and labels them, each frame after the networks
// have advanced. It keeps its object alive across scene loads.

#include "platform/ads/ad_network.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/graphic.h"

namespace rc {

class AdOverlay : public Behaviour {
  RC_COMPONENT(AdOverlay, Behaviour)
 public:
  Ref<GameObject> fullScreen;
  Ref<Text> formatText;
  Ref<Text> countdownText;
  Ref<GameObject> banner;
  Ref<GameObject> mrec;
  Ref<GameObject> toast;
  Ref<Text> toastText;

  void Awake() override;
  void LateUpdate() override;

  /// The close button: closes the full-screen ad on screen.
  void CloseAd();
  /// The placeholder's body: a click on the ad.
  void ClickAd();

  /// "Rewarded video", "Interstitial", "App open".
  static const char* FormatTitle(AdFormat format);

 private:
  void ShowFullScreen();
  void ShowBanners();
  void ShowToast();
};

}  // namespace rc
