/*
 * Mirrors the state of the ad service and the toast onto a fixed set of widgets. Each LateUpdate
 * pulls the full-screen ad, the banner views and the toast afresh and switches the matching
 * objects on or off, so no ad state is kept here between frames. Input goes the other way: CloseAd
 * and ClickAd pass straight to the service, and the widgets follow when a later pull sees the
 * change.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/ads/toast.h"
#include "platform/ui/rect_transform.h"

namespace rc {

namespace {

glm::vec2 Anchor(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopCenter:
      return {0.5f, 1.0f};
    case BannerPosition::TopLeft:
      return {0.0f, 1.0f};
    case BannerPosition::TopRight:
      return {1.0f, 1.0f};
    case BannerPosition::Centered:
      return {0.5f, 0.5f};
    case BannerPosition::BottomCenter:
      return {0.5f, 0.0f};
    case BannerPosition::BottomLeft:
      return {0.0f, 0.0f};
    case BannerPosition::BottomRight:
      return {1.0f, 0.0f};
  }
  return {0.5f, 1.0f};
}

void Place(GameObject& object, const AdNetwork::BannerView& view) {
  if (auto* rect = object.GetComponent<RectTransform>()) {
    const glm::vec2 anchor = Anchor(view.position);
    // Sharing one point between both anchors and the pivot puts the bar's own corner or edge on
    // the same corner or edge of its parent. TopLeft gives (0, 1), so with a zero offset the bar
    // sits flush in that corner whatever its size.
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = glm::vec2(0.0f);
  }
  if (auto* image = object.GetComponent<UiImage>()) {
    const auto& c = view.background;
    image->color = Color{c[0], c[1], c[2], c[3]};
  }
}

}  // namespace

const char* AdOverlay::FormatTitle(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "Rewarded video";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::AppOpen:
      return "App open";
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::MRec:
      return "Medium rectangle";
  }
  return "Ad";
}

void AdOverlay::Awake() {
  DontDestroyOnLoad(gameObject());
}

void AdOverlay::LateUpdate() {
  ShowFullScreen();
  ShowBanners();
  ShowToast();
}

void AdOverlay::ShowFullScreen() {
  AdService* service = AdService::Current();
  // With no service the result is empty, so the panel is hidden as if no ad were showing.
  const auto showing = service ? service->Showing() : std::nullopt;
  SetActive(fullScreen, showing.has_value());
  if (!showing) return;
  if (formatText) formatText->SetText(FormatTitle(showing->ad.format));
  if (countdownText) {
    // Rounds up so that 3.2 s left reads "4". The small subtraction absorbs floating-point
    // residue: 3.0000001 still reads "3", and 0 gives an empty label.
    const int seconds = static_cast<int>(std::ceil(showing->ad.secondsLeft - 1e-6));
    countdownText->SetText(seconds > 0 ? std::to_string(seconds) : "");
  }
}

void AdOverlay::ShowBanners() {
  AdService* service = AdService::Current();
  bool bannerShown = false;
  bool mrecShown = false;
  if (service) {
    for (const auto& view : service->Banners()) {
      const bool isBanner = view.format == AdFormat::Banner;
      // There is one object per kind, and a format other than Banner lands in the mrec slot. If
      // two views share a slot, the later one decides its place and colour.
      const Ref<GameObject>& slot = isBanner ? banner : mrec;
      (isBanner ? bannerShown : mrecShown) = true;
      if (slot) Place(*slot, view);
    }
  }
  SetActive(banner, bannerShown);
  SetActive(mrec, mrecShown);
}

void AdOverlay::ShowToast() {
  const auto message = Toast::Visible();
  SetActive(toast, message.has_value());
  if (message && toastText) toastText->SetText(message->text);
}

void AdOverlay::CloseAd() {
  if (AdService* service = AdService::Current()) service->CloseShowing();
}

void AdOverlay::ClickAd() {
  if (AdService* service = AdService::Current()) service->ClickShowing();
}

void AdOverlay::Describe(TypeBuilder<AdOverlay>& t) {
  t.Field("fullScreen", &AdOverlay::fullScreen)
      .Field("formatText", &AdOverlay::formatText)
      .Field("countdownText", &AdOverlay::countdownText)
      .Field("banner", &AdOverlay::banner)
      .Field("mrec", &AdOverlay::mrec)
      .Field("toast", &AdOverlay::toast)
      .Field("toastText", &AdOverlay::toastText)
      .Operation("CloseAd", &AdOverlay::CloseAd)
      .Operation("ClickAd", &AdOverlay::ClickAd);
}
RC_REGISTER_COMPONENT(AdOverlay)

}  // namespace rc
