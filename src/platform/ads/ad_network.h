#pragma once
// AdNetwork: a simulated ad network standing in for an advertising SDK. It
// initialises with an SDK key, loads ads per ad unit and shows them, with the
// notifications a real SDK sends: initialised, loaded, load failed,
// displayed, display failed, clicked, hidden, reward received and revenue
// paid. Five formats: banners and medium rectangles (created at a screen
// position, shown and hidden, keeping their creative) and interstitial,
// rewarded and app-open ads (full screen, used up by one show).
//
// What happens is scripted by settings so tests can drive the network: the
// fill of loads and of shows (always, never, a seeded rate), the times of
// initialisation, loading and the full-screen countdown, when the simulated
// player closes a full-screen ad, and how many times a watched rewarded ad
// reports its reward (some SDKs report it twice).
//
// Time runs on the clock Update() advances; every notification is raised
// from inside a call on the thread that made it (Update, Show, Load...). The
// main-loop network (AdService) is advanced once a frame; the worker network
// (worker_ad_network.h) runs the same core on its own thread. A shown
// full-screen ad is a placeholder: the network reports what is on screen
// (ShowingAd, VisibleBanners) for the interface to draw (ad_overlay.h).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/signal.h"

namespace rc {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
/// The format's name as networks report it ("BANNER", "MREC", "INTER", ...).
const char* AdFormatName(AdFormat format);
bool IsFullScreen(AdFormat format);

/// Where a banner or medium rectangle sits on the screen.
enum class BannerPosition {
  TopCenter,
  TopLeft,
  TopRight,
  Centered,
  BottomCenter,
  BottomLeft,
  BottomRight
};

/// Error codes the simulated networks report.
struct AdError {
  static constexpr int kNoFill = 204;
  static constexpr int kNotReady = -24;
  static constexpr int kDisplayFailed = -23;
  static constexpr int kInvalidAdUnit = -5001;
  static constexpr int kNotInitialized = -5603;
};

struct AdFill {
  enum class Mode { Always, Never, Rate };
  Mode mode = Mode::Always;
  double rate = 1.0;  // Rate: chance 0..1 of success
  /// Parses "always", "never" or "rate:0.7" (a fraction 0..1); false on junk.
  static bool Parse(const std::string& text, AdFill& out);
};

/// When the simulated player closes a full-screen ad.
struct AdClose {
  enum class Mode {
    AtEnd,   // when the countdown runs out (a headless run has no player to press close)
    Manual,  // only through CloseShowing (the placeholder's close button)
    After,   // `seconds` after the ad appeared, early or late
  };
  Mode mode = Mode::AtEnd;
  double seconds = 0.0;
  /// Parses "end", "manual" or a number of seconds (>= 0); false on junk.
  static bool Parse(const std::string& text, AdClose& out);
};

struct AdNetworkSettings {
  std::string networkName = "SimulatedNetwork";
  AdFill fill;      // whether a load fills
  AdFill showFill;  // whether showing a loaded full-screen ad displays it
  uint64_t seed = 1;
  double initSeconds = 0.5;     // SDK initialisation time
  double loadSeconds = 1.0;     // time from a load request to its answer
  double displaySeconds = 5.0;  // full-screen countdown; a rewarded ad earns its reward at 0
  AdClose close;
  int rewardReports = 1;                // times a watched rewarded ad reports its reward (0..10)
  double revenuePerImpression = 0.002;  // USD
  /// Which ad unit ids the network accepts; 16 hexadecimal digits when unset.
  std::function<bool(const std::string&)> isValidAdUnitId;
  /// Which SDK keys the network accepts; IsValidSdkKey when unset.
  std::function<bool(const std::string&)> isValidSdkKey;

  /// Applies "key=value" pairs separated by commas to `out`: fill and show
  /// (always, never, rate:X), init, load and display (seconds), close (end,
  /// manual, seconds), rewards (0..10), revenue (USD), seed. On a bad pair
  /// `out` is left as it was and `error` names the pair.
  static bool Parse(std::string_view text, AdNetworkSettings& out, std::string& error);
};

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string format;
  double revenue = 0.0;  // USD
};

struct AdReward {
  std::string label = "reward";
  int amount = 1;
};

class AdNetwork {
 public:
  explicit AdNetwork(AdNetworkSettings settings);

  const AdNetworkSettings& Settings() const { return settings_; }
  /// Replaces the script (fill, times...); the network's clock and ads stay,
  /// and so do its id checks unless the new settings bring their own.
  void SetSettings(AdNetworkSettings settings);
  void SetFill(const AdFill& fill) { settings_.fill = fill; }

  /// Starts initialisation; an SDK key (or application id) of the wrong form
  /// is refused (logged masked, never in full) and the network stays
  /// uninitialised.
  void Initialize(const std::string& sdkKey);
  bool IsInitialized() const { return initialized_; }

  /// Loads a full-screen ad for the unit (nothing if one is loading or loaded).
  void Load(AdFormat format, const std::string& adUnitId);
  /// A loaded full-screen ad that is not on screen.
  bool IsReady(const std::string& adUnitId) const;
  /// Shows a loaded full-screen ad: it takes the screen with its countdown
  /// until closed. Anything else reports a display failure.
  void Show(const std::string& adUnitId);
  /// Forgets the unit's ad (a load in flight gives no answer).
  void Destroy(const std::string& adUnitId);

  /// Creates a banner or medium rectangle at `position` and starts loading
  /// it; it reloads by itself after a failure, like a real banner refreshes.
  void CreateBanner(AdFormat format, const std::string& adUnitId, BannerPosition position);
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                               const std::string& value);
  /// RGBA, 0..1 each.
  void SetBannerBackgroundColor(const std::string& adUnitId, std::array<float, 4> rgba);
  /// The banner is on screen while shown and loaded (it appears once it loads).
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);

  /// The player presses the close button of the full-screen ad on screen.
  void CloseShowing();
  /// The player clicks the ad on screen.
  void ClickShowing();

  struct Showing {
    std::string adUnitId;
    AdFormat format;
    double secondsLeft;   // countdown
    double secondsShown;  // since it appeared
  };
  std::optional<Showing> ShowingAd() const;
  struct BannerView {
    std::string adUnitId;
    AdFormat format;
    BannerPosition position;
    std::array<float, 4> background;
    std::map<std::string, std::string> extraParameters;
  };
  /// The banners and medium rectangles on screen.
  std::vector<BannerView> VisibleBanners() const;

  /// Advances the network's clock by `seconds` and delivers what came due.
  void Update(double seconds);

  // Notifications.
  Signal<> onInitialized;
  Signal<std::string, AdInfo> onLoaded;
  Signal<std::string, int> onLoadFailed;  // ad unit, error code
  Signal<std::string, AdInfo> onDisplayed;
  Signal<std::string, int> onDisplayFailed;
  Signal<std::string, AdInfo> onClicked;
  Signal<std::string, AdInfo> onHidden;
  Signal<std::string, AdReward, AdInfo> onRewardReceived;
  Signal<std::string, AdInfo> onRevenuePaid;

  /// Masks an id or key for logs: the first 4 characters, then its length.
  static std::string Mask(const std::string& secret);
  /// True for an 86-character key of letters, digits, '-' and '_'.
  static bool IsValidSdkKey(const std::string& key);
  /// True for 16 hexadecimal digits.
  static bool IsValidAdUnitId(const std::string& id);

 private:
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool loaded = false;
    bool visible = false;       // on screen
    bool bannerWanted = false;  // banners: shown as soon as loaded
    bool rewardGiven = false;
    double dueAt = 0.0;    // load answer
    double shownAt = 0.0;  // full screen: when it appeared
    BannerPosition position = BannerPosition::TopCenter;
    std::array<float, 4> background{1.0f, 1.0f, 1.0f, 1.0f};
    std::map<std::string, std::string> extra;
  };
  bool Decide(const AdFill& fill);
  bool AcceptsUnit(const std::string& adUnitId) const;
  void StartLoad(const std::string& adUnitId, Unit& unit);
  AdInfo InfoFor(const std::string& adUnitId, const Unit& unit) const;
  void DisplayBanner(const std::string& adUnitId);
  void Finish(const std::string& adUnitId);
  void FinishLoad(const std::string& adUnitId);
  void UpdateShowing();
  double CloseAt() const;

  AdNetworkSettings settings_;
  std::mt19937_64 random_;
  double now_ = 0.0;
  bool initializing_ = false;
  bool initialized_ = false;
  double initDueAt_ = 0.0;
  std::map<std::string, Unit> units_;
  std::optional<std::string> fullScreen_;
};

}  // namespace rc
