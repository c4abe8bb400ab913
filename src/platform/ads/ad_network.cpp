#include "platform/ads/ad_network.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace rc {

namespace {
constexpr int kErrorNoFill = 204;
constexpr int kErrorNotReady = -24;
constexpr int kErrorNotInitialized = -5603;

bool IsFullScreen(AdFormat f) { return f != AdFormat::Banner && f != AdFormat::MRec; }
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

bool AdFill::Parse(const std::string& text, AdFill& out) {
  if (text == "always") {
    out = {Mode::Always, 1.0};
    return true;
  }
  if (text == "never") {
    out = {Mode::Never, 0.0};
    return true;
  }
  if (text.rfind("rate:", 0) != 0) return false;
  const std::string number = text.substr(5);
  char* end = nullptr;
  const double rate = std::strtod(number.c_str(), &end);
  if (number.empty() || *end != '\0' || !(rate >= 0.0 && rate <= 1.0)) return false;
  out = {Mode::Rate, rate};
  return true;
}

AdNetwork::AdNetwork(AdNetworkSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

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

void AdNetwork::Initialize(const std::string& sdkKey) {
  if (initialized_ || initializing_) return;
  if (!IsValidSdkKey(sdkKey)) {
    spdlog::error("{}: the SDK key {} is not an 86-character key; ads stay off",
                  settings_.networkName, Mask(sdkKey));
    return;
  }
  initializing_ = true;
  initDueAt_ = now_ + settings_.initSeconds;
}

bool AdNetwork::DecideFill() {
  switch (settings_.fill.mode) {
    case AdFill::Mode::Always:
      return true;
    case AdFill::Mode::Never:
      return false;
    case AdFill::Mode::Rate:
      return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fill.rate;
  }
  return false;
}

void AdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  Unit& unit = units_[adUnitId];
  unit.format = format;
  if (!initialized_) {
    onLoadFailed.Raise(adUnitId, kErrorNotInitialized);
    return;
  }
  if (unit.loading || unit.loaded) return;
  unit.loading = true;
  unit.dueAt = now_ + settings_.loadSeconds;
}

bool AdNetwork::IsReady(const std::string& adUnitId) const {
  auto it = units_.find(adUnitId);
  return it != units_.end() && it->second.loaded && !it->second.visible;
}

AdInfo AdNetwork::InfoFor(const std::string& adUnitId, const Unit& unit) const {
  return AdInfo{adUnitId, settings_.networkName, AdFormatName(unit.format),
                settings_.revenuePerImpression};
}

void AdNetwork::Show(const std::string& adUnitId) {
  auto it = units_.find(adUnitId);
  if (it == units_.end() || !it->second.loaded || it->second.visible ||
      (IsFullScreen(it->second.format) && fullScreen_)) {
    onDisplayFailed.Raise(adUnitId, kErrorNotReady);
    return;
  }
  Unit& unit = it->second;
  unit.visible = true;
  const AdInfo info = InfoFor(adUnitId, unit);
  if (IsFullScreen(unit.format)) {
    fullScreen_ = adUnitId;
    unit.dueAt = now_ + settings_.displaySeconds;
  }
  onDisplayed.Raise(adUnitId, info);
  onRevenuePaid.Raise(adUnitId, info);
}

void AdNetwork::Finish(const std::string& adUnitId, Unit& unit) {
  const AdInfo info = InfoFor(adUnitId, unit);
  unit.visible = false;
  // A shown full-screen ad is used up; a banner keeps its creative.
  if (IsFullScreen(unit.format)) {
    unit.loaded = false;
    fullScreen_.reset();
  }
  onHidden.Raise(adUnitId, info);
}

void AdNetwork::Hide(const std::string& adUnitId) {
  auto it = units_.find(adUnitId);
  if (it == units_.end() || !it->second.visible) return;
  Finish(adUnitId, it->second);
}

void AdNetwork::CloseShowing() {
  if (fullScreen_) Hide(*fullScreen_);
}

std::optional<AdNetwork::Showing> AdNetwork::ShowingAd() const {
  if (!fullScreen_) return std::nullopt;
  const Unit& unit = units_.at(*fullScreen_);
  return Showing{*fullScreen_, unit.format, std::max(0.0, unit.dueAt - now_)};
}

std::vector<std::string> AdNetwork::VisibleBanners() const {
  std::vector<std::string> out;
  for (const auto& [id, unit] : units_) {
    if (unit.visible && !IsFullScreen(unit.format)) out.push_back(id);
  }
  return out;
}

void AdNetwork::Update(double seconds) {
  now_ += std::max(0.0, seconds);
  if (initializing_ && now_ >= initDueAt_) {
    initializing_ = false;
    initialized_ = true;
    onInitialized.Raise();
  }
  // Collected first: handlers may load or show other units.
  std::vector<std::string> dueLoads, dueCloses;
  for (auto& [id, unit] : units_) {
    if (unit.loading && now_ >= unit.dueAt) dueLoads.push_back(id);
    if (unit.visible && IsFullScreen(unit.format) && now_ >= unit.dueAt) dueCloses.push_back(id);
  }
  for (const std::string& id : dueLoads) {
    Unit& unit = units_[id];
    unit.loading = false;
    if (DecideFill()) {
      unit.loaded = true;
      onLoaded.Raise(id, InfoFor(id, unit));
    } else {
      onLoadFailed.Raise(id, kErrorNoFill);
    }
  }
  for (const std::string& id : dueCloses) Hide(id);
}

}  // namespace rc
