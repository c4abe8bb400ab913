#pragma once
// platform/ads: a simulated ad network standing in for a mediation SDK. It
// initialises with an SDK key, loads ads per ad unit, and shows them, with
// the notifications a real SDK sends (initialised, loaded, load failed,
// displayed, display failed, hidden, revenue paid). Whether a load fills and
// how long things take are settings, so tests can script the network:
// always, never, or a seeded fill rate; load and display times in seconds.
//
// Time runs on the engine's unscaled clock (real time in a window, simulated
// headless), advanced by Update(); every notification is delivered from
// Update() on the main loop. A shown full-screen ad is a placeholder: the
// network reports what is on screen (ShowingAd) for the interface to draw.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/signal.h"

namespace rc {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat format);

struct AdFill {
  enum class Mode { Always, Never, Rate };
  Mode mode = Mode::Always;
  double rate = 1.0;  // Rate: chance 0..1 that a load fills
  /// Parses "always", "never" or "rate:0.7" (a fraction 0..1); false on junk.
  static bool Parse(const std::string& text, AdFill& out);
};

struct AdNetworkSettings {
  std::string networkName = "SimulatedNetwork";
  AdFill fill;
  uint64_t seed = 1;
  double initSeconds = 0.5;      // SDK initialisation time
  double loadSeconds = 1.0;      // time from a load request to its answer
  double displaySeconds = 5.0;   // a full-screen ad closes itself after this long
  double revenuePerImpression = 0.002;  // USD
};

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string format;
  double revenue = 0.0;  // USD
};

class AdNetwork {
 public:
  explicit AdNetwork(AdNetworkSettings settings);

  const AdNetworkSettings& Settings() const { return settings_; }
  void SetFill(const AdFill& fill) { settings_.fill = fill; }

  /// Starts initialisation; an SDK key of the wrong form is refused (logged
  /// masked, never in full) and the network stays uninitialised.
  void Initialize(const std::string& sdkKey);
  bool IsInitialized() const { return initialized_; }

  void Load(AdFormat format, const std::string& adUnitId);
  bool IsReady(const std::string& adUnitId) const;
  /// Shows a loaded ad: full-screen formats take the screen until closed (or
  /// until displaySeconds pass); banners stay until hidden.
  void Show(const std::string& adUnitId);
  void Hide(const std::string& adUnitId);
  /// The player closes the full-screen ad on screen (the placeholder's button).
  void CloseShowing();

  struct Showing {
    std::string adUnitId;
    AdFormat format;
    double secondsLeft;
  };
  std::optional<Showing> ShowingAd() const;
  std::vector<std::string> VisibleBanners() const;

  /// Advances the network's clock by `seconds` and delivers what came due.
  void Update(double seconds);

  // Notifications.
  Signal<> onInitialized;
  Signal<std::string, AdInfo> onLoaded;
  Signal<std::string, int> onLoadFailed;  // ad unit, error code
  Signal<std::string, AdInfo> onDisplayed;
  Signal<std::string, int> onDisplayFailed;
  Signal<std::string, AdInfo> onHidden;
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
    bool visible = false;
    double dueAt = 0.0;  // load answer, or full-screen close
  };
  bool DecideFill();
  AdInfo InfoFor(const std::string& adUnitId, const Unit& unit) const;
  void Finish(const std::string& adUnitId, Unit& unit);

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
