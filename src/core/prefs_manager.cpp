/*
 * Prepares the store and the device when the boot scene starts: defaults go in first, then the
 * screen and frame-rate settings.
 */
#include "core/prefs_manager.h"

#include "core/static_variables.h"
#include "platform/device/device.h"
#include "platform/store/prefs.h"

namespace roadcrew {

using rc::Prefs;

namespace {
void SetIfAbsent(const char* key, int value) {
  if (!Prefs::HasKey(key)) Prefs::SetInt(key, value);
}
}  // namespace

void PrefsManager::Start() {
  MakePrefs();
  rc::Device::Current().SetScreenSleep(rc::ScreenSleep::kNever);
  rc::Device::Current().SetTargetFrameRate(60);
}

// Can be run again as an operation: stored values stay as they are, but comingFromSpash goes back
// to 1, which makes LevelControl show its menu camera.
void PrefsManager::MakePrefs() {
  using S = StaticVariables;
  // Has to be a named local, so that it lives until the function ends and covers each write below.
  rc::PrefsBatch together;  // one commit for the first start's defaults
  SetIfAbsent(S::numOfCoins, 0);
  SetIfAbsent(S::currentLevelPrefs, 1);
  SetIfAbsent(S::driveSettings, 1);
  SetIfAbsent(S::graphicsSettings, 2);
  SetIfAbsent(S::privacyPolicyShown, 0);
  SetIfAbsent(S::numOfUnlockedLevels, 1);
  SetIfAbsent(S::musicState, 1);
  SetIfAbsent(S::sfxState, 1);
  SetIfAbsent(S::fuelQuantity, 100);
  SetIfAbsent(S::lifterUpHandShown, 0);
  SetIfAbsent(S::lifterDownHandShown, 0);
  SetIfAbsent(S::spinsAvailable, 10);
  // Every launch opens the gameplay scene on its in-scene main menu.
  Prefs::SetInt(S::comingFromSpash, 1);
}

void PrefsManager::Describe(rc::TypeBuilder<PrefsManager>& t) {
  t.Operation("MakePrefs", &PrefsManager::MakePrefs);
}
RC_REGISTER_COMPONENT(PrefsManager)

}  // namespace roadcrew
