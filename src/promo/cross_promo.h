#pragma once
// Cross-promotion slots: the icon of another app of the publisher with a play
// button that opens its store page, and a close button.
//
// Each slot's handler downloads a small JSON descriptor ("Version" and an
// "AppsList-Android" array of "AppTitle", "IconUrl", "Id"), keeps it and the
// downloaded icons in the cache folder, shows one app chosen at random that
// is not the game itself, and refreshes everything when the remote descriptor
// carries a higher version. Five handler classes share this machinery, one
// per kind of slot, each with its own files, log prefix and once-a-run flag:
// SelfCrossPromotionHandler, GameLink2Handler, GameLink3Handler,
// IconLinkHandler and NativeAdsHandler (and their *Utils file helpers).
//
// Everything from the network is untrusted: requests have time and size
// limits and accepted content types; descriptors are read field by field and
// an entry whose "Id" is not an application id is skipped; icons must be PNG
// or JPEG of at most 1024x1024 pixels by their own bytes. Anything refused is
// logged and the previous cache is kept. File names are the game's own,
// never remote text. The store page is opened by the system's URL opener on
// an address built from a fixed prefix and the percent-encoded id.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http.h"
#include "platform/net/image_decode.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace roadcrew {

/// The files and log prefix of one kind of slot.
struct PromoVariant {
  const char* descriptorFile;  // in the cache folder
  const char* iconPrefix;      // icon i is iconPrefix + i + ".png"
  const char* logPrefix;
};

inline constexpr PromoVariant kSelfCrossPromo{"tessora_selfcrosspromo.json", "selfcrosspromo_",
                                              "SelfCrossPromo: "};
inline constexpr PromoVariant kGameLink2{"gamelink2_nativeads.json", "gamelink2nativeads_",
                                         "NativeAds: "};
inline constexpr PromoVariant kGameLink3{"gamelink3_nativeads.json", "gamelink3nativeads_",
                                         "NativeAds: "};
inline constexpr PromoVariant kIconLink{"icon_ads.json", "iconads_", "NativeAds: "};
inline constexpr PromoVariant kNativeAds{"tessora_nativeads.json", "nativeads_", "NativeAds: "};

/// The folder the slots keep their files in; the program sets it to its cache folder.
/// The feed is the address the slots' descriptor names are read from (a setting of the
/// run); with none set, a slot that names only its descriptor stays hidden.
class PromoCache {
 public:
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& Folder();
  static void SetFeed(std::string address);
  static const std::string& Feed();
};

/// Where a slot fetches its descriptor: `configured` itself when it is an http or https
/// address, otherwise `configured` as a name under `feed`; empty when either is missing.
std::string DescriptorAddress(std::string_view configured, std::string_view feed);

struct AppItem {
  std::string AppTitle;
  std::string IconUrl;
  std::string Id;
};

struct CrossPromoDescriptor {
  int AppsCount = 0;
  int Version = 0;
  std::vector<AppItem> Items;
};

/// Limits on what a slot accepts.
struct PromoLimits {
  static constexpr std::size_t kDescriptorBytes = 64 << 10;
  static constexpr std::size_t kIconBytes = 1 << 20;
  static constexpr int kIconPixels = 1024;  // width and height
  static constexpr std::size_t kMaxApps = 64;
};

/// True for an application id: dot-separated segments of letters, digits and
/// '_', each starting with a letter, at least two, at most 255 characters.
bool IsApplicationId(std::string_view id);
/// RFC 3986 percent-encoding of everything but unreserved characters.
std::string PercentEncode(std::string_view text);

/// Reads a descriptor; nothing (and `error` says why) when it is not one.
/// Entries that are not well formed are skipped, each with a line in `skipped`.
std::optional<CrossPromoDescriptor> ParseDescriptor(std::string_view json, std::string& error,
                                                    std::vector<std::string>& skipped);

/// The static file helpers of one kind of slot.
template <const PromoVariant& V>
struct CrossPromoUtils {
  static std::string SettingsFileName() { return V.descriptorFile; }
  static std::string ImageFileName(int index) {
    return V.iconPrefix + std::to_string(index) + ".png";
  }
  static std::filesystem::path GetSettingsFilePath() {
    return PromoCache::Folder() / SettingsFileName();
  }
  static bool ConfigFileExists();
  static std::filesystem::path GetImagePath(int index) {
    return PromoCache::Folder() / ImageFileName(index);
  }
  /// The icon decoded from its file (checked as downloaded pictures are), or nothing.
  static std::optional<rc::DecodedImage> LoadPNG(int index);
  /// A sprite of the whole picture; null (with the reason logged) on failure.
  static std::shared_ptr<const rc::Sprite> SpriteFromTex2d(
      const std::optional<rc::DecodedImage>& tex, const std::string& name);
  static std::shared_ptr<const rc::Sprite> GetSprite(int index) {
    return SpriteFromTex2d(LoadPNG(index), ImageFileName(index));
  }
};

using SelfCrossPromoUtils = CrossPromoUtils<kSelfCrossPromo>;
using GameLink2Utils = CrossPromoUtils<kGameLink2>;
using GameLink3Utils = CrossPromoUtils<kGameLink3>;
using IconLinkUtils = CrossPromoUtils<kIconLink>;
using NativeAdsUtils = CrossPromoUtils<kNativeAds>;

/// The machinery every slot handler shares; the five classes below differ in
/// their files, log prefix and once-a-run flag.
class CrossPromoHandler : public rc::Behaviour {
  RC_COMPONENT(CrossPromoHandler, rc::Behaviour)
 public:
  static constexpr const char* KEY_VERSION = "Version";
  static constexpr const char* KEY_APPLIST = "AppsList";
  static constexpr const char* KEY_IOS = "-iOS";
  static constexpr const char* KEY_ANDROID = "-Android";

  bool logOn = false;
  /// The descriptor: an http or https address, or a file name under the feed.
  std::string configFileUrl;
  rc::Ref<rc::UiImage> PromoImage;
  rc::Ref<rc::Button> PlayBtn;
  rc::Ref<rc::GameObject> closeButton;
  /// The store's details page; the chosen app's id is appended, percent-encoded.
  std::string storePageUrl = "https://play.google.com/store/apps/details?id=";
  /// Milliseconds a download may take in all.
  int requestTimeoutMs = 10000;

  std::optional<CrossPromoDescriptor> _currentDesc;
  int randomNumberofApps = -1;
  std::string id;

  void Start() override;

  void checkForUpdates();
  void loadConfig();
  std::optional<CrossPromoDescriptor> parseResponse(const std::string& json);
  /// The close button: hides the slot's icon and close button.
  void CloseSlot();
  /// Opens the store page of `appId`; refused (and logged) when it is not an application id.
  void OpenStorePage(const std::string& appId) const;

  virtual const PromoVariant& Variant() const = 0;
  /// The class's "a download was started in this run" flag.
  virtual bool& UpdatesChecked() = 0;

 protected:
  rc::Sequence UpdateStep(std::string json);

 private:
  struct Fetched {
    bool done = false;
    rc::HttpResponse response;
  };
  std::string Prefix() const { return Variant().logPrefix; }
  bool FileExists(const std::string& name) const;
  bool CachedIconDecodes(int index) const;
  std::string SettingsFileName() const { return Variant().descriptorFile; }
  std::string ImageFileName(int index) const;
  /// Starts a request whose answer lands in the result once it is done.
  std::shared_ptr<Fetched> Fetch(rc::HttpRequest request);
  rc::Sequence DownloadDescriptor();
  rc::Sequence updateUI(bool forceReplace);
  rc::Sequence DownloadIcon(int index, std::shared_ptr<bool> ok);
  bool ChooseApp();
  void ShowChosenApp();
  void BindPlayButton();
  void SetSlotVisible(bool visible);

  std::uint64_t playListener_ = 0;
};

class SelfCrossPromotionHandler : public CrossPromoHandler {
  RC_COMPONENT(SelfCrossPromotionHandler, CrossPromoHandler)
 public:
  static inline bool _updatesChecked = false;
  const PromoVariant& Variant() const override { return kSelfCrossPromo; }
  bool& UpdatesChecked() override { return _updatesChecked; }
  rc::Sequence updateMoreAppsPage(std::string json) { return UpdateStep(std::move(json)); }
};

class GameLink2Handler : public CrossPromoHandler {
  RC_COMPONENT(GameLink2Handler, CrossPromoHandler)
 public:
  static inline bool _updatesChecked = false;
  const PromoVariant& Variant() const override { return kGameLink2; }
  bool& UpdatesChecked() override { return _updatesChecked; }
  rc::Sequence updateNativeAds(std::string json) { return UpdateStep(std::move(json)); }
};

class GameLink3Handler : public CrossPromoHandler {
  RC_COMPONENT(GameLink3Handler, CrossPromoHandler)
 public:
  static inline bool _updatesChecked = false;
  const PromoVariant& Variant() const override { return kGameLink3; }
  bool& UpdatesChecked() override { return _updatesChecked; }
  rc::Sequence updateNativeAds(std::string json) { return UpdateStep(std::move(json)); }
};

class IconLinkHandler : public CrossPromoHandler {
  RC_COMPONENT(IconLinkHandler, CrossPromoHandler)
 public:
  static inline bool _updatesChecked = false;
  const PromoVariant& Variant() const override { return kIconLink; }
  bool& UpdatesChecked() override { return _updatesChecked; }
  rc::Sequence updateNativeAds(std::string json) { return UpdateStep(std::move(json)); }
};

class NativeAdsHandler : public CrossPromoHandler {
  RC_COMPONENT(NativeAdsHandler, CrossPromoHandler)
 public:
  static inline bool _updatesChecked = false;
  const PromoVariant& Variant() const override { return kNativeAds; }
  bool& UpdatesChecked() override { return _updatesChecked; }
  rc::Sequence updateNativeAds(std::string json) { return UpdateStep(std::move(json)); }
};

}  // namespace roadcrew
