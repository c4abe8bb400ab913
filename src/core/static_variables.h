#pragma once
// StaticVariables: the names of the persistent keys, in one place, so every
// component spells them the same way. Keys are case-sensitive; two fields
// (startTimePref, targetTimePref) are named differently from their keys.

namespace roadcrew {

struct StaticVariables {
  static constexpr const char* numOfCoins = "numOfCoins";
  static constexpr const char* currentLevelPrefs = "currentLevelPrefs";
  static constexpr const char* numOfUnlockedLevels = "numOfUnlockedLevels";
  static constexpr const char* musicVolume = "musicVolume";
  static constexpr const char* effectsVolume = "effectsVolume";
  static constexpr const char* driveSettings = "driveSettings";
  static constexpr const char* graphicsSettings = "graphicsSettings";
  static constexpr const char* privacyPolicyShown = "privacyPolicyShown";
  static constexpr const char* comingFromSpash = "comingFromSpash";
  static constexpr const char* directGameplay = "directGameplay";
  static constexpr const char* musicState = "musicState";
  static constexpr const char* sfxState = "sfxState";
  static constexpr const char* fuelQuantity = "fuelQuantity";
  static constexpr const char* lifterUpHandShown = "lifterUpHandShown";
  static constexpr const char* lifterDownHandShown = "lifterDownHandShown";
  /// Followed by the name of a tool's controls: its aiming hint was shown.
  static constexpr const char* aimHintShownPrefix = "aimHintShown.";
  static constexpr const char* getStartTime = "getStartTime";
  static constexpr const char* startTimePref = "startTime";
  static constexpr const char* targetTimePref = "targetTime";
  static constexpr const char* spinsAvailable = "spinsAvailable";
};

}  // namespace roadcrew
