// The two ads the game's start-up flow asks for from core, which does not include this folder:
// the app-open ad as the boot scene leaves, and the banner as each level starts.

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/splash_to_main_menu.h"

namespace roadcrew {
namespace {

[[maybe_unused]] const bool linked = [] {
  SplashToMainMenu::AppOpenAdRequest() = [] {
    if (AdsManager* ads = AdsManager::Insatance()) ads->ShowAdIfReady();
  };
  LevelStartCalls::Get().showBanner = [] {
    if (AdsManager* ads = AdsManager::Insatance()) ads->ShowBanner();
  };
  return true;
}();

}  // namespace
}  // namespace roadcrew
