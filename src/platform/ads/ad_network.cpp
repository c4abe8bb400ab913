/*
 * Simulates an ad network on a clock of its own that moves only in Update. Requests such as
 * Initialize, Load and CreateBanner mark work as pending with a due time, and Update later turns
 * what is due into notifications, while refusals are raised at once from inside the request. Units
 * live in a map by id, and one optional id names the full-screen ad holding the screen, so a
 * second one cannot be shown over it. Fills are decided by a seeded generator, so the same
 * settings and the same order of calls give the same run. The network state has no lock, so calls
 * on it must not overlap across threads.
 */
#include "platform/ads/ad_network.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace rc {

namespace {

// Accepts the text only if strtod consumed it to the end, so "5s" fails. On failure out keeps its
// value, which the parsers built on this rely on.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Empty text needs its own test: strtod stops at the terminator there and would pass as 0. The
  // finite test refuses "inf", "nan" and numbers too large for a double.
  if (text.empty() || *end != '\0' || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Both ends are included: 0 makes something due at the next Update, and 86400 is the largest time
// taken.
bool ParseSeconds(const std::string& text, double& out) {
  double value = 0.0;
  if (!ParseNumber(text, value) || value < 0.0 || value > 86400.0) return false;
  out = value;
  return true;
}

std::string Trim(std::string_view text) {
  // The cast matters because isspace is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

// One "key=value" pair of a settings text; false when the key is unknown or
// the value is not of its kind.
bool ApplyPair(const std::string& key, const std::string& value, AdNetworkSettings& s) {
  if (key == "fill") return AdFill::Parse(value, s.fill);
  if (key == "show") return AdFill::Parse(value, s.showFill);
  if (key == "init") return ParseSeconds(value, s.initSeconds);
  if (key == "load") return ParseSeconds(value, s.loadSeconds);
  if (key == "display") return ParseSeconds(value, s.displaySeconds);
  if (key == "close") return AdClose::Parse(value, s.close);
  if (key == "rewards") {
    double n = 0.0;
    // The number is read as a double and must be whole: "2" and "2.0" both give 2, while "2.5" and
    // "11" are refused.
    if (!ParseNumber(value, n) || n != std::floor(n) || n < 0 || n > 10) return false;
    s.rewardReports = static_cast<int>(n);
    return true;
  }
  if (key == "revenue") {
    double usd = 0.0;
    if (!ParseNumber(value, usd) || usd < 0.0 || usd > 1000.0) return false;
    s.revenuePerImpression = usd;
    return true;
  }
  if (key == "seed") {
    // Digits are checked first because strtoull would accept a leading minus sign and wrap the
    // value, turning "-1" into the largest seed.
    if (value.empty() || !std::all_of(value.begin(), value.end(), ::isdigit)) return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // refuse a good seed.
    errno = 0;
    const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
    if (errno == ERANGE) return false;
    s.seed = seed;
    return true;
  }
  return false;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "BANNER";
    case AdFormat::MRec:
      return "MREC";
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::AppOpen:
      return "APPOPEN";
  }
  return "UNKNOWN";
}

bool IsFullScreen(AdFormat format) {
  return format != AdFormat::Banner && format != AdFormat::MRec;
}

bool AdFill::Parse(const std::string& text, AdFill& out) {
  if (text == "always") {
    out = {Mode::Always, 1.0};
    return true;
  }
  if (text == "never") {
    out = {Mode::Never, 0.0};
    return true;
  }
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. For
  // "rate:0.7" the number is read from index 5, and a bare "rate:" fails as empty text.
  if (text.rfind("rate:", 0) != 0) return false;
  double rate = 0.0;
  if (!ParseNumber(text.substr(5), rate) || !(rate >= 0.0 && rate <= 1.0)) return false;
  out = {Mode::Rate, rate};
  return true;
}

bool AdClose::Parse(const std::string& text, AdClose& out) {
  if (text == "end") {
    out = {Mode::AtEnd, 0.0};
    return true;
  }
  if (text == "manual") {
    out = {Mode::Manual, 0.0};
    return true;
  }
  double seconds = 0.0;
  if (!ParseSeconds(text, seconds)) return false;
  out = {Mode::After, seconds};
  return true;
}

bool AdNetworkSettings::Parse(std::string_view text, AdNetworkSettings& out, std::string& error) {
  // Pairs are applied to a copy of the current settings, so keys not named keep their values and
  // one bad pair discards the good ones before it. When a key is repeated, the last one wins.
  AdNetworkSettings parsed = out;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string pair = Trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // Empty pieces are skipped, so "init=2,,load=1," reads as two pairs.
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    if (equals == std::string::npos ||
        !ApplyPair(Trim(pair.substr(0, equals)), Trim(pair.substr(equals + 1)), parsed)) {
      error = "'" + pair +
              "' is not one of fill=, show= (always, never, rate:0..1), init=, load=, display= "
              "(seconds), close= (end, manual, seconds), rewards= (0..10), revenue=, seed=";
      return false;
    }
  }
  out = std::move(parsed);
  return true;
}

// The generator is seeded from the member, not from the moved-from parameter; this relies on
// settings_ being declared before random_.
AdNetwork::AdNetwork(AdNetworkSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

void AdNetwork::SetSettings(AdNetworkSettings settings) {
  // Reseeding happens only when the seed changes, so changing a fill mid-run continues the random
  // sequence instead of restarting it. The comparison must come before settings_ is replaced.
  if (settings.seed != settings_.seed) random_.seed(settings.seed);
  // A new script of fills and times keeps the id checks the network was given.
  if (!settings.isValidAdUnitId) settings.isValidAdUnitId = std::move(settings_.isValidAdUnitId);
  if (!settings.isValidSdkKey) settings.isValidSdkKey = std::move(settings_.isValidSdkKey);
  settings_ = std::move(settings);
}

std::string AdNetwork::Mask(const std::string& secret) {
  return secret.substr(0, std::min<size_t>(4, secret.size())) + "… (" +
         std::to_string(secret.size()) + " characters)";
}

bool AdNetwork::IsValidSdkKey(const std::string& key) {
  return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '-' || c == '_';
         });
}

bool AdNetwork::IsValidAdUnitId(const std::string& id) {
  return id.size() == 16 &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// A check supplied in the settings replaces the built-in one entirely; the two are not combined.
bool AdNetwork::AcceptsUnit(const std::string& adUnitId) const {
  const bool valid =
      settings_.isValidAdUnitId ? settings_.isValidAdUnitId(adUnitId) : IsValidAdUnitId(adUnitId);
  if (!valid) {
    spdlog::warn("{}: the ad unit id {} is not of this network's form; nothing is loaded",
                 settings_.networkName, Mask(adUnitId));
  }
  return valid;
}

void AdNetwork::Initialize(const std::string& sdkKey) {
  // Repeated calls do nothing once initialisation is pending or done. A refused key sets neither
  // flag, so a later call with another key can still succeed.
  if (initialized_ || initializing_) return;
  const bool valid =
      settings_.isValidSdkKey ? settings_.isValidSdkKey(sdkKey) : IsValidSdkKey(sdkKey);
  if (!valid) {
    spdlog::error("{}: the SDK key {} is not of this network's form; ads stay off",
                  settings_.networkName, Mask(sdkKey));
    return;
  }
  initializing_ = true;
  // Even with a time of 0 the network becomes initialised in Update, not in this call.
  initDueAt_ = now_ + settings_.initSeconds;
}

// Load and show decisions share one generator, and only Rate mode draws from it. Switching a fill
// to or from Rate therefore shifts the later draws.
bool AdNetwork::Decide(const AdFill& fill) {
  switch (fill.mode) {
    case AdFill::Mode::Always:
      return true;
    case AdFill::Mode::Never:
      return false;
    case AdFill::Mode::Rate:
      // The draw lies in 0 up to but not including 1, so a rate of 0 never succeeds and a rate of
      // 1 always does.
      return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < fill.rate;
  }
  return false;
}

// Refusals are raised before this returns and leave loading false, so the unit can be requested
// again. The unit is not touched after a raise, as a handler may have destroyed it.
void AdNetwork::StartLoad(const std::string& adUnitId, Unit& unit) {
  if (!initialized_) {
    onLoadFailed.Raise(adUnitId, AdError::kNotInitialized);
    return;
  }
  if (!AcceptsUnit(adUnitId)) {
    onLoadFailed.Raise(adUnitId, AdError::kInvalidAdUnit);
    return;
  }
  unit.loading = true;
  unit.dueAt = now_ + settings_.loadSeconds;
}

void AdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  Unit& unit = units_[adUnitId];
  unit.format = format;
  if (unit.loading || unit.loaded) return;
  StartLoad(adUnitId, unit);
}

// Looks only at this unit: it can be ready while another ad holds the screen, and Show then still
// reports kNotReady.
bool AdNetwork::IsReady(const std::string& adUnitId) const {
  auto it = units_.find(adUnitId);
  return it != units_.end() && IsFullScreen(it->second.format) && it->second.loaded &&
         !it->second.visible;
}

AdInfo AdNetwork::InfoFor(const std::string& adUnitId, const Unit& unit) const {
  return AdInfo{adUnitId, settings_.networkName, AdFormatName(unit.format),
                settings_.revenuePerImpression};
}

void AdNetwork::Show(const std::string& adUnitId) {
  auto it = units_.find(adUnitId);
  if (it == units_.end() || !IsFullScreen(it->second.format) || !it->second.loaded ||
      it->second.visible || fullScreen_) {
    onDisplayFailed.Raise(adUnitId, AdError::kNotReady);
    return;
  }
  Unit& unit = it->second;
  // The draw comes after the readiness checks, so a show refused as not ready uses up no random
  // number.
  if (!Decide(settings_.showFill)) {
    // A creative that fails to display is spent, as a real SDK's is.
    unit.loaded = false;
    onDisplayFailed.Raise(adUnitId, AdError::kDisplayFailed);
    return;
  }
  // The unit and the screen slot are updated before the notifications, so a handler that asks
  // ShowingAd already sees this ad.
  unit.visible = true;
  unit.rewardGiven = false;
  unit.shownAt = now_;
  fullScreen_ = adUnitId;
  // Built by value before raising, since a handler of the first notification may destroy the unit
  // while the second still needs its details.
  const AdInfo info = InfoFor(adUnitId, unit);
  onDisplayed.Raise(adUnitId, info);
  onRevenuePaid.Raise(adUnitId, info);
}

void AdNetwork::Destroy(const std::string& adUnitId) {
  // The slot must be freed along with the unit, because UpdateShowing and ShowingAd look up its id
  // with at, which throws for a missing unit. No hidden notification is raised.
  if (fullScreen_ == adUnitId) fullScreen_.reset();
  units_.erase(adUnitId);
}

void AdNetwork::CreateBanner(AdFormat format, const std::string& adUnitId,
                             BannerPosition position) {
  Unit& unit = units_[adUnitId];
  unit.format = format;
  unit.position = position;
  // For a unit that already has an ad or is loading one, the call only updates its format and
  // position.
  if (unit.loading || unit.loaded) return;
  StartLoad(adUnitId, unit);
}

void AdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                        const std::string& value) {
  // An unknown id is ignored rather than added, so the banner must be created first.
  if (auto it = units_.find(adUnitId); it != units_.end()) it->second.extra[key] = value;
}

void AdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, std::array<float, 4> rgba) {
  if (auto it = units_.find(adUnitId); it != units_.end()) it->second.background = rgba;
}

// The caller must have checked that the unit exists, as at throws otherwise. Each change from
// hidden to visible reports a display and its revenue, so hiding and showing a banner again pays
// again.
void AdNetwork::DisplayBanner(const std::string& adUnitId) {
  Unit& unit = units_.at(adUnitId);
  unit.visible = true;
  const AdInfo info = InfoFor(adUnitId, unit);
  onDisplayed.Raise(adUnitId, info);
  onRevenuePaid.Raise(adUnitId, info);
}

void AdNetwork::ShowBanner(const std::string& adUnitId) {
  auto it = units_.find(adUnitId);
  if (it == units_.end() || IsFullScreen(it->second.format)) return;
  // The wish is recorded even when nothing is loaded yet; FinishLoad reads it and displays the
  // banner when the load fills.
  it->second.bannerWanted = true;
  if (it->second.loaded && !it->second.visible) DisplayBanner(adUnitId);
}

void AdNetwork::HideBanner(const std::string& adUnitId) {
  auto it = units_.find(adUnitId);
  if (it == units_.end() || IsFullScreen(it->second.format)) return;
  // Clearing the wish keeps a load still in flight from bringing the banner up. The loaded ad is
  // kept, so ShowBanner can display it again without a new load.
  it->second.bannerWanted = false;
  it->second.visible = false;
}

void AdNetwork::Finish(const std::string& adUnitId) {
  auto it = units_.find(adUnitId);
  if (it == units_.end()) return;
  Unit& unit = it->second;
  const AdInfo info = InfoFor(adUnitId, unit);
  // A shown full-screen ad is used up.
  unit.visible = false;
  unit.loaded = false;
  // The slot is freed and the unit marked empty before onHidden, so a handler can request the next
  // ad at once; Load would ignore a unit still marked loaded.
  fullScreen_.reset();
  onHidden.Raise(adUnitId, info);
}

// Both take a copy of the id: the slot it sits in is cleared while the
// notification is raised.
void AdNetwork::CloseShowing() {
  if (const std::optional<std::string> id = fullScreen_) Finish(*id);
}

void AdNetwork::ClickShowing() {
  if (const std::optional<std::string> id = fullScreen_) {
    onClicked.Raise(*id, InfoFor(*id, units_.at(*id)));
  }
}

std::optional<AdNetwork::Showing> AdNetwork::ShowingAd() const {
  if (!fullScreen_) return std::nullopt;
  const Unit& unit = units_.at(*fullScreen_);
  return Showing{*fullScreen_, unit.format,
                 std::max(0.0, unit.shownAt + settings_.displaySeconds - now_),
                 now_ - unit.shownAt};
}

std::vector<AdNetwork::BannerView> AdNetwork::VisibleBanners() const {
  std::vector<BannerView> out;
  for (const auto& [id, unit] : units_) {
    if (unit.visible && !IsFullScreen(unit.format)) {
      out.push_back({id, unit.format, unit.position, unit.background, unit.extra});
    }
  }
  return out;
}

double AdNetwork::CloseAt() const {
  switch (settings_.close.mode) {
    case AdClose::Mode::AtEnd:
      return settings_.displaySeconds;
    case AdClose::Mode::Manual:
      // Infinity keeps the automatic close from coming due, yet still counts as later than the
      // countdown, so the reward can be earned.
      return INFINITY;
    case AdClose::Mode::After:
      return settings_.close.seconds;
  }
  return settings_.displaySeconds;
}

void AdNetwork::FinishLoad(const std::string& adUnitId) {
  auto it = units_.find(adUnitId);
  // The unit is looked up again because a handler for an earlier load in the same Update may have
  // destroyed it.
  if (it == units_.end() || !it->second.loading) return;
  Unit& unit = it->second;
  unit.loading = false;
  if (!Decide(settings_.fill)) {
    // Banners refresh by themselves; full-screen formats wait for the next request.
    if (!IsFullScreen(unit.format)) StartLoad(adUnitId, unit);
    onLoadFailed.Raise(adUnitId, AdError::kNoFill);
    return;
  }
  unit.loaded = true;
  onLoaded.Raise(adUnitId, InfoFor(adUnitId, unit));
  if (!IsFullScreen(unit.format) && unit.bannerWanted) {
    if (auto again = units_.find(adUnitId); again != units_.end() && !again->second.visible) {
      DisplayBanner(adUnitId);
    }
  }
}

// The ad on screen: its reward when the countdown runs out (a rewarded ad
// closed before then earns none), then its close when the player closes it.
void AdNetwork::UpdateShowing() {
  if (!fullScreen_) return;
  const std::string id = *fullScreen_;
  Unit& unit = units_.at(id);
  const double elapsed = now_ - unit.shownAt;
  const double closeAt = CloseAt();
  // The close time is compared as well as the elapsed time, since one long step can pass both.
  // With a close at 3, a countdown of 5 and a step to 6, the ad closes without a reward. The small
  // tolerance absorbs rounding when many frame times add up to just under the limit.
  if (unit.format == AdFormat::Rewarded && !unit.rewardGiven &&
      elapsed + 1e-9 >= settings_.displaySeconds && closeAt + 1e-9 >= settings_.displaySeconds) {
    // Set before raising so that an ad left open past its countdown is rewarded once per show,
    // however many reports that makes.
    unit.rewardGiven = true;
    const AdInfo info = InfoFor(id, unit);
    for (int i = 0; i < settings_.rewardReports; ++i) onRewardReceived.Raise(id, AdReward{}, info);
  }
  // A reward handler may already have closed or destroyed the ad, so the slot is checked again to
  // avoid hiding it twice.
  if (fullScreen_ == id && elapsed + 1e-9 >= closeAt) Finish(id);
}

void AdNetwork::Update(double seconds) {
  // Negative steps count as zero, so the clock never runs backwards.
  now_ += std::max(0.0, seconds);
  // Initialisation goes first so its handlers can request loads in the same call. Those are timed
  // from the clock after the step: with a load time of 1, a step to 2 makes them due at 3.
  if (initializing_ && now_ >= initDueAt_) {
    initializing_ = false;
    initialized_ = true;
    onInitialized.Raise();
  }
  // Collected first: handlers may load, show or destroy other units.
  std::vector<std::string> dueLoads;
  for (const auto& [id, unit] : units_) {
    // The map is ordered by id, so loads due in the same step are answered, and draw their fills,
    // in id order rather than by due time.
    if (unit.loading && now_ >= unit.dueAt) dueLoads.push_back(id);
  }
  for (const std::string& id : dueLoads) FinishLoad(id);
  UpdateShowing();
}

}  // namespace rc
