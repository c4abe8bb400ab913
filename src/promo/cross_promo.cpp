/*
 * Fills a promotion slot with the icon of another app, drawn from a downloaded list, and opens
 * that app's store page on a click. Start shows what the cache holds and looks for a newer list
 * afterwards, or downloads one at once when no usable copy is cached. A downloaded list is parsed,
 * compared by version and stored, and updateUI then fetches icons and draws an app. Icon files are
 * numbered by an app's position in _currentDesc, so list and icons have to change together. The
 * cache folder and feed address are shared by all handlers and have to be set before Start.
 */
#include "promo/cross_promo.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "analytics/net_link.h"
#include "platform/device/device.h"
#include "platform/engine/random.h"
#include "platform/net/data_folder.h"
#include "platform/net/json_reader.h"
#include "platform/net/net_service.h"

namespace roadcrew {

namespace {

// Held in a function so that it is constructed on first use, whatever the order in which other
// statics are set up.
std::filesystem::path& CacheFolder() {
  static std::filesystem::path folder;
  return folder;
}

std::string& FeedAddress() {
  static std::string address;
  return address;
}

// Built anew on each call, so a later SetFolder takes effect at once. Callers check for an empty
// folder first.
rc::DataFolder Files() {
  return rc::DataFolder(PromoCache::Folder());
}

bool IsHttpAddress(std::string_view url) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
  };
  // The scheme is compared without regard to case. substr shortens itself on brief input, so an
  // address under eight characters simply does not match.
  return lower(url.substr(0, 8)) == "https://" || lower(url.substr(0, 7)) == "http://";
}

// Returns one app, or nothing plus a line in skipped that says why, so a bad entry costs only
// itself and not the whole list.
std::optional<AppItem> ReadItem(const rc::JsonField& node, std::vector<std::string>& skipped) {
  // The entry gets an error list of its own; errors added to the document's list would make them
  // look like a failure of the whole descriptor.
  rc::JsonErrors errors;
  rc::JsonField item(node.value(), node.path(), errors);
  AppItem app;
  if (!item.IsObject()) {
    skipped.push_back(node.path() + ": not an object");
    return std::nullopt;
  }
  auto title = item.OptionalString("AppTitle");
  auto icon = item.String("IconUrl");
  auto appId = item.String("Id");
  // Has to come before icon and appId are dereferenced below, as they hold a value only when
  // reading them left no error. A missing title is no error and becomes an empty string.
  if (!errors.empty()) {
    skipped.push_back(errors.front());
    return std::nullopt;
  }
  if (!IsApplicationId(*appId)) {
    skipped.push_back(node.path() + ".Id: not an application id");
    return std::nullopt;
  }
  if (!IsHttpAddress(*icon) || !rc::CheckUrl(*icon).empty()) {
    skipped.push_back(node.path() + ".IconUrl: not an http or https address");
    return std::nullopt;
  }
  app.AppTitle = title.value_or("");
  app.IconUrl = *icon;
  app.Id = *appId;
  return app;
}

}  // namespace

void PromoCache::SetFolder(std::filesystem::path folder) {
  CacheFolder() = std::move(folder);
}

const std::filesystem::path& PromoCache::Folder() {
  return CacheFolder();
}

void PromoCache::SetFeed(std::string address) {
  FeedAddress() = std::move(address);
}

const std::string& PromoCache::Feed() {
  return FeedAddress();
}

// A full http or https address is used as it is, and an empty one stays empty. Anything else is a
// path under the feed: "apps.json" with feed "base" or "base/" gives "base/apps.json". An empty
// result tells Start that no address is set.
std::string DescriptorAddress(std::string_view configured, std::string_view feed) {
  if (configured.empty() || IsHttpAddress(configured)) return std::string(configured);
  if (feed.empty()) return {};
  std::string address(feed);
  if (address.back() != '/') address.push_back('/');
  return address + std::string(configured);
}

// Accepts two or more segments joined by dots, each starting with a letter and going on with
// letters, digits or underscores, up to 255 characters in all.
bool IsApplicationId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  int segments = 0;
  size_t start = 0;
  // The comparison includes the end so that a trailing dot is caught: for "com." start becomes 4,
  // equal to the size, and the empty segment fails. For "com.game" it becomes 9 after the second
  // segment and the loop ends with a count of 2.
  while (start <= id.size()) {
    const size_t dot = std::min(id.find('.', start), id.size());
    const std::string_view segment = id.substr(start, dot - start);
    if (segment.empty() || !std::isalpha(static_cast<unsigned char>(segment.front()))) return false;
    for (char c : segment) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    ++segments;
    start = dot + 1;
  }
  return segments >= 2;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Goes byte by byte as unsigned char, so bytes above 127 give valid table indexes and a defined
  // isalnum call. A space, byte 32, becomes %20, and a multi-byte UTF-8 character becomes one
  // group per byte.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Two kinds of trouble are kept apart: error is set and nothing returned when the document itself
// is unusable, while single bad apps go to skipped and the rest is still returned.
std::optional<CrossPromoDescriptor> ParseDescriptor(std::string_view json, std::string& error,
                                                    std::vector<std::string>& skipped) {
  const rc::JsonDocument doc = rc::ParseJson(
      json, rc::JsonLimits{.max_bytes = PromoLimits::kDescriptorBytes, .max_depth = 8});
  if (!doc.ok()) {
    error = doc.error;
    return std::nullopt;
  }
  rc::JsonErrors errors;
  rc::JsonField root(doc.value, "$", errors);
  if (!root.IsObject()) {
    error = "$: expected an object";
    return std::nullopt;
  }
  const auto version = root.Int(CrossPromoHandler::KEY_VERSION);
  const auto apps =
      root.Array(std::string(CrossPromoHandler::KEY_APPLIST) + CrossPromoHandler::KEY_ANDROID);
  // version and apps are dereferenced below, so errors from reading either one have to end the
  // parse here.
  if (!errors.empty()) {
    error = errors.front();
    return std::nullopt;
  }
  // Checked in the wider type, since after the cast to int a value that is too large could no
  // longer be told apart.
  if (*version < 0 || *version > std::numeric_limits<int>::max()) {
    error = "$.Version: out of range";
    return std::nullopt;
  }
  CrossPromoDescriptor desc;
  desc.Version = static_cast<int>(*version);
  for (const rc::JsonField& node : *apps) {
    // Counts the apps accepted so far, so skipped entries do not use up the limit. Once it is
    // reached a single line is logged and the remaining entries are left unread.
    if (desc.Items.size() == PromoLimits::kMaxApps) {
      skipped.push_back(node.path() + ": more than " + std::to_string(PromoLimits::kMaxApps) +
                        " apps");
      break;
    }
    if (auto item = ReadItem(node, skipped)) desc.Items.push_back(std::move(*item));
  }
  // Taken from the kept items, not from the length of the array: five entries with two skipped
  // give 3. Icon numbers and indexes into Items rely on this.
  desc.AppsCount = static_cast<int>(desc.Items.size());
  return desc;
}

// --- file helpers ---------------------------------------------------------------------------

namespace {

// The name ends in .png for JPEG downloads too; decoding gets only the bytes and never sees the
// name.
std::string IconFileName(const PromoVariant& v, int index) {
  return v.iconPrefix + std::to_string(index) + ".png";
}

// An empty result means the file could not be read. A file that was read but does not decode comes
// back as an image whose ok() is false, and callers treat the two differently.
std::optional<rc::DecodedImage> LoadIcon(const PromoVariant& v, int index) {
  if (PromoCache::Folder().empty()) return std::nullopt;
  const rc::FileReadResult file = Files().Read(IconFileName(v, index), PromoLimits::kIconBytes);
  if (!file.bytes) return std::nullopt;
  const auto* data = reinterpret_cast<const std::uint8_t*>(file.bytes->data());
  return rc::DecodeImage(
      {data, file.bytes->size()},
      rc::ImageLimits{PromoLimits::kIconPixels, PromoLimits::kIconPixels, PromoLimits::kIconBytes});
}

// Returns null after logging when there is no usable image. The pixels are copied, so the sprite
// does not depend on tex.
std::shared_ptr<const rc::Sprite> IconSprite(const PromoVariant& v,
                                             const std::optional<rc::DecodedImage>& tex,
                                             const std::string& name) {
  if (!tex) {
    spdlog::error("{}{}: the icon file is missing", v.logPrefix, name);
    return nullptr;
  }
  if (!tex->ok()) {
    spdlog::error("{}{}: {}", v.logPrefix, name, tex->error);
    return nullptr;
  }
  rc::Bitmap pixels(tex->width, tex->height);
  pixels.pixels = tex->rgba;
  return rc::Sprite::Create(name, std::move(pixels));
}

}  // namespace

template <const PromoVariant& V>
bool CrossPromoUtils<V>::ConfigFileExists() {
  return !PromoCache::Folder().empty() && Files().Exists(SettingsFileName());
}

template <const PromoVariant& V>
std::optional<rc::DecodedImage> CrossPromoUtils<V>::LoadPNG(int index) {
  return LoadIcon(V, index);
}

template <const PromoVariant& V>
std::shared_ptr<const rc::Sprite> CrossPromoUtils<V>::SpriteFromTex2d(
    const std::optional<rc::DecodedImage>& tex, const std::string& name) {
  return IconSprite(V, tex, name);
}

// The member templates are defined in this source file, so each variant used elsewhere has to be
// instantiated here or it will not link.
template struct CrossPromoUtils<kSelfCrossPromo>;
template struct CrossPromoUtils<kGameLink2>;
template struct CrossPromoUtils<kGameLink3>;
template struct CrossPromoUtils<kIconLink>;
template struct CrossPromoUtils<kNativeAds>;

// --- the handler ----------------------------------------------------------------------------

std::string CrossPromoHandler::ImageFileName(int index) const {
  return IconFileName(Variant(), index);
}

// The folder is tested first, as an unset cache folder means that no file exists.
bool CrossPromoHandler::FileExists(const std::string& name) const {
  return !PromoCache::Folder().empty() && Files().Exists(name);
}

// A cached icon that does not decode (cut short by a crash, damaged on disk) would stay
// broken until the descriptor's version changes: it is removed, to be downloaded again.
bool CrossPromoHandler::CachedIconDecodes(int index) const {
  if (!FileExists(ImageFileName(index))) return false;
  const std::optional<rc::DecodedImage> icon = LoadIcon(Variant(), index);
  // The whole image is decoded, not just looked up, and updateUI skips the download only if that
  // succeeds.
  if (icon && icon->ok()) return true;
  spdlog::warn("{}cached icon {} does not decode ({}); downloading it again", Prefix(), index,
               icon ? icon->error : "unreadable");
  // A failed removal is only logged: false is returned either way, and the download that follows
  // writes to the same name.
  if (std::string error = Files().Remove(ImageFileName(index)); !error.empty()) {
    spdlog::warn("{}{}", Prefix(), error);
  }
  return false;
}

void CrossPromoHandler::Start() {
  // Comes before the early returns so that the button works whatever state the slot ends up in.
  BindPlayButton();
  if (DescriptorAddress(configFileUrl, PromoCache::Feed()).empty()) {
    spdlog::debug("{}no descriptor address is set; the slot stays hidden", Prefix());
    SetSlotVisible(false);
    return;
  }
  if (PromoCache::Folder().empty()) {
    // Without a folder neither the list nor the icons could be kept, so nothing is requested and
    // the slot's visibility is not touched.
    spdlog::error("{}no cache folder is set; the slot stays as the scene has it", Prefix());
    return;
  }
  if (FileExists(SettingsFileName())) {
    loadConfig();
    if (_currentDesc) {
      // Shows the cached list without waiting for the network; updateUI itself starts the update
      // check once the slot is filled.
      StartCoroutine(updateUI(false));
    } else {
      // A cache that cannot be read would otherwise block the slot for good:
      // it is replaced by the next download.
      spdlog::error("{}desciptor is NULL", Prefix());
      checkForUpdates();
    }
  } else {
    checkForUpdates();
  }
  if (logOn) {
    spdlog::info("{}data path: {}", Prefix(), (PromoCache::Folder() / SettingsFileName()).string());
  }
}

void CrossPromoHandler::checkForUpdates() {
  // Set before the download starts: the updateUI call at the end of that download reads it, and
  // would otherwise start a second check.
  UpdatesChecked() = true;
  StartCoroutine(DownloadDescriptor());
}

void CrossPromoHandler::loadConfig() {
  const rc::FileReadResult file = Files().Read(SettingsFileName(), PromoLimits::kDescriptorBytes);
  if (!file.bytes) {
    spdlog::error("{}cannot read the cached descriptor: {}", Prefix(), file.error);
    // Cleared so that Start sees the failure and downloads afresh instead of going on with an
    // earlier list.
    _currentDesc.reset();
    return;
  }
  _currentDesc = parseResponse(*file.bytes);
}

std::optional<CrossPromoDescriptor> CrossPromoHandler::parseResponse(const std::string& json) {
  std::string error;
  std::vector<std::string> skipped;
  auto desc = ParseDescriptor(json, error, skipped);
  for (const std::string& line : skipped) spdlog::warn("{}skipped app {}", Prefix(), line);
  if (!desc) spdlog::error("{}Json parse error: {}", Prefix(), error);
  return desc;
}

// Starts a request and returns at once with a record to poll. Failure to start is reported through
// the same record, already done, so callers have one path for all errors.
std::shared_ptr<CrossPromoHandler::Fetched> CrossPromoHandler::Fetch(rc::HttpRequest request) {
  auto into = std::make_shared<Fetched>();
  rc::NetService* net = NetLink::Service();
  if (!net) {
    into->response.error = "no network service is running";
    into->done = true;
    return into;
  }
  // Only the two timeouts are set here; the body limit chosen by the caller is kept. Connecting
  // gets at most 5 seconds: a total of 20000 ms gives 5000, a total of 3000 gives 3000.
  request.limits.total_timeout_ms = requestTimeoutMs;
  request.limits.connect_timeout_ms = std::min(requestTimeoutMs, 5000);
  // The callback holds its own share of the record, so a reply that arrives after the waiting
  // coroutine is gone still has somewhere to go.
  net->Http().Send(std::move(request), [into](const rc::HttpResponse& response) {
    into->response = response;
    // Set last, because the waiting loops take it to mean that the response is complete.
    into->done = true;
  });
  return into;
}

rc::Sequence CrossPromoHandler::DownloadDescriptor() {
  rc::HttpRequest request;
  request.url = DescriptorAddress(configFileUrl, PromoCache::Feed());
  request.accepted_content_types = {"application/json", "text/plain"};
  request.limits.max_body_bytes = PromoLimits::kDescriptorBytes;
  const std::shared_ptr<Fetched> fetched = Fetch(std::move(request));
  while (!fetched->done) co_await rc::NextFrame();
  if (!fetched->response.ok) {
    spdlog::error("{}WWW error: {}", Prefix(), fetched->response.error);
    co_return;
  }
  if (logOn) spdlog::info("{}Descriptor downloaded", Prefix());
  co_await UpdateStep(std::move(fetched->response.body));
}

// Takes the text by value so that it lives in the coroutine's frame across the suspensions below.
rc::Sequence CrossPromoHandler::UpdateStep(std::string json) {
  std::optional<CrossPromoDescriptor> fresh = parseResponse(json);
  if (!fresh) {
    spdlog::error("{}Error parsing downloaded descriptor file", Prefix());
    co_return;
  }
  bool forceReplace = false;
  // Both are needed: a cached file that failed to parse leaves no version to compare with, and the
  // download then counts as a first one.
  if (FileExists(SettingsFileName()) && _currentDesc) {
    // An equal version is not new, so changed content reaches players only with a higher number.
    if (_currentDesc->Version >= fresh->Version) {
      if (logOn) spdlog::info("{}Downloaded version is not new.", Prefix());
      co_return;
    }
    // Removes icons beyond the end of the new list: going from 5 apps to 3 deletes numbers 3 and
    // 4. It needs the old count, so it has to run before _currentDesc is replaced.
    for (int i = fresh->AppsCount; i < _currentDesc->AppsCount; ++i) {
      if (std::string error = Files().Remove(ImageFileName(i)); !error.empty()) {
        spdlog::warn("{}{}", Prefix(), error);
      }
    }
    // Positions may now stand for other apps, so an icon that decodes well can still be the wrong
    // one and has to be fetched again.
    forceReplace = true;
  } else if (logOn) {
    spdlog::info("{}First time file load", Prefix());
  }
  // The text is stored as received and parsed again at the next start. If storing fails, the new
  // list is still used for this run.
  if (std::string error = Files().WriteAtomic(SettingsFileName(), json); !error.empty()) {
    spdlog::error("{}cannot store the descriptor: {}", Prefix(), error);
  }
  _currentDesc = std::move(fresh);
  co_await updateUI(forceReplace);
}

// Expects a loaded descriptor and an index within its items. The outcome goes through ok, which
// starts as false and becomes true only once the icon is on disk.
rc::Sequence CrossPromoHandler::DownloadIcon(int index, std::shared_ptr<bool> ok) {
  rc::HttpRequest request;
  request.url = _currentDesc->Items[static_cast<size_t>(index)].IconUrl;
  request.accepted_content_types = {"image/png", "image/jpeg"};
  request.limits.max_body_bytes = PromoLimits::kIconBytes;
  const std::shared_ptr<Fetched> fetched = Fetch(std::move(request));
  while (!fetched->done) co_await rc::NextFrame();
  *ok = false;
  if (!fetched->response.ok) {
    spdlog::error("{}WWW error: {}", Prefix(), fetched->response.error);
    co_return;
  }
  // Decoded whole before it is kept: a header that reads well says nothing of the pixels.
  const rc::DecodedImage decoded = rc::DecodeImage(
      fetched->response.bytes(),
      rc::ImageLimits{PromoLimits::kIconPixels, PromoLimits::kIconPixels, PromoLimits::kIconBytes});
  if (!decoded.ok()) {
    spdlog::error("{}refused icon {}: {}", Prefix(), index, decoded.error);
    co_return;
  }
  if (std::string error = Files().WriteAtomic(ImageFileName(index), fetched->response.body);
      !error.empty()) {
    spdlog::error("{}cannot store icon {}: {}", Prefix(), index, error);
    co_return;
  }
  *ok = true;
}

rc::Sequence CrossPromoHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    spdlog::error("{}desciptor is NULL", Prefix());
    co_return;
  }
  for (int i = 0; i < _currentDesc->AppsCount; ++i) {
    // A forced replacement does not look at the cache at all. Otherwise an icon that decodes is
    // kept, and one that does not is removed by the check and downloaded here.
    if (!forceReplace && CachedIconDecodes(i)) continue;
    auto ok = std::make_shared<bool>(false);
    co_await DownloadIcon(i, ok);
    // One failed icon does not stop the others or the draw.
    if (!*ok) spdlog::error("{}Failded to load image", Prefix());
  }
  if (ChooseApp()) {
    ShowChosenApp();
  } else {
    spdlog::warn("{}no app in the descriptor other than this game; the slot stays hidden",
                 Prefix());
    SetSlotVisible(false);
  }
  // Runs after a start from the cache. After a download the flag is already set, which keeps an
  // update from starting another one.
  if (!forceReplace && !UpdatesChecked()) checkForUpdates();
}

// A uniform draw among the apps that are not this game.
bool CrossPromoHandler::ChooseApp() {
  const std::string& own = rc::Device::Current().ApplicationId();
  std::vector<int> candidates;
  for (int i = 0; i < _currentDesc->AppsCount; ++i) {
    if (_currentDesc->Items[static_cast<size_t>(i)].Id != own) candidates.push_back(i);
  }
  // Happens with an empty list or one that holds only this game; updateUI then hides the slot.
  if (candidates.empty()) return false;
  // The draw picks a place in candidates, which is then mapped back to an app index: with this
  // game at position 1 of 3, candidates is {0, 2} and a draw of 1 selects app 2.
  randomNumberofApps =
      candidates[static_cast<size_t>(rc::Random::Range(0, static_cast<int>(candidates.size())))];
  // Kept for the play button, which reads it at the moment of the click.
  id = _currentDesc->Items[static_cast<size_t>(randomNumberofApps)].Id;
  return true;
}

// The play button goes with the icon: without an app it would open nothing.
void CrossPromoHandler::SetSlotVisible(bool visible) {
  if (closeButton) closeButton->SetActive(visible);
  if (PromoImage) PromoImage->gameObject().SetActive(visible);
  if (PlayBtn) PlayBtn->gameObject().SetActive(visible);
}

void CrossPromoHandler::ShowChosenApp() {
  SetSlotVisible(true);
  if (!PromoImage) return;
  const std::string name = ImageFileName(randomNumberofApps);
  // Read back from the cache by number, so what is shown is the stored file and not the bytes
  // still in memory from a download.
  PromoImage->SetSprite(rc::AssetRef<rc::Sprite>(
      name, IconSprite(Variant(), LoadIcon(Variant(), randomNumberofApps), name)));
}

// One play action for the slot's whole life, opening whichever app is chosen when it is
// pressed: a redraw changes the app instead of adding a second store page to the click.
void CrossPromoHandler::BindPlayButton() {
  // The stored listener also guards against binding twice if Start runs again.
  if (!PlayBtn || playListener_) return;
  rc::Ref<CrossPromoHandler> self = this;
  playListener_ = PlayBtn->onClick.AddListener([self] {
    // The click may come before any app has been chosen; the id is still empty then and nothing
    // opens.
    if (self && !self->id.empty()) self->OpenStorePage(self->id);
  });
}

void CrossPromoHandler::CloseSlot() {
  SetSlotVisible(false);
}

void CrossPromoHandler::OpenStorePage(const std::string& appId) const {
  // Tested again at the point of use, so the check covers each caller and not just ids that came
  // through the parser.
  if (!IsApplicationId(appId)) {
    spdlog::error("{}refused to open a store page for an id that is not an application id",
                  Prefix());
    return;
  }
  const rc::UrlOpenResult opened =
      rc::Device::Current().OpenUrl(storePageUrl + PercentEncode(appId));
  if (!opened.ok) spdlog::error("{}cannot open the store page: {}", Prefix(), opened.error);
}

void CrossPromoHandler::Describe(rc::TypeBuilder<CrossPromoHandler>& t) {
  using H = CrossPromoHandler;
  t.Field("logOn", &H::logOn)
      .Field("configFileUrl", &H::configFileUrl)
      .Field("PromoImage", &H::PromoImage)
      .Field("PlayBtn", &H::PlayBtn)
      .Field("closeButton", &H::closeButton)
      .Field("storePageUrl", &H::storePageUrl)
      .Field("requestTimeoutMs", &H::requestTimeoutMs)
      .Operation("CloseSlot", &H::CloseSlot);
}
RC_REGISTER_COMPONENT(CrossPromoHandler)

void SelfCrossPromotionHandler::Describe(rc::TypeBuilder<SelfCrossPromotionHandler>& t) {
  // Content for this handler names the close button "closeBtn", while the member it fills is
  // closeButton.
  t.Field("closeBtn", &SelfCrossPromotionHandler::closeButton);
}
RC_REGISTER_COMPONENT(SelfCrossPromotionHandler)

void GameLink2Handler::Describe(rc::TypeBuilder<GameLink2Handler>&) {}
// This handler and the three after it describe no fields of their own; registration makes each
// available as a separate component.
RC_REGISTER_COMPONENT(GameLink2Handler)
void GameLink3Handler::Describe(rc::TypeBuilder<GameLink3Handler>&) {}
RC_REGISTER_COMPONENT(GameLink3Handler)
void IconLinkHandler::Describe(rc::TypeBuilder<IconLinkHandler>&) {}
RC_REGISTER_COMPONENT(IconLinkHandler)
void NativeAdsHandler::Describe(rc::TypeBuilder<NativeAdsHandler>&) {}
RC_REGISTER_COMPONENT(NativeAdsHandler)

}  // namespace roadcrew
