/*
 * Stores, reads and resolves the post-processing choice. Current picks the mode, and Decide turns
 * a mode and the machine's figures into yes or no.
 */
#include "core/post_fx_setting.h"

#include "core/launch_settings.h"
#include "platform/store/prefs.h"

namespace roadcrew {

PostFxMode PostFxSetting::Stored() {
  // Compared value by value instead of cast, so a stored 7 reads as automatic and not as an
  // invalid enum.
  const int value = rc::Prefs::GetInt(kKey, static_cast<int>(PostFxMode::automatic));
  if (value == static_cast<int>(PostFxMode::on)) return PostFxMode::on;
  if (value == static_cast<int>(PostFxMode::off)) return PostFxMode::off;
  return PostFxMode::automatic;
}

void PostFxSetting::Store(PostFxMode mode) {
  rc::Prefs::SetInt(kKey, static_cast<int>(mode));
}

PostFxMode PostFxSetting::Current() {
  // The run's choice is only read here, never written to the store.
  return LaunchSettings::Get().postFx.value_or(Stored());
}

bool PostFxSetting::Decide(PostFxMode mode, int memoryMb, bool softwareRasteriser) {
  switch (mode) {
    case PostFxMode::on:
      return true;
    case PostFxMode::off:
      return false;
    case PostFxMode::automatic:
      break;
  }
  // The limit is exclusive: 3072 MB gives false, 4096 MB with a hardware GPU gives true.
  return memoryMb > kMemoryMb && !softwareRasteriser;
}

// Accepts exactly the words Name returns, so the two must change together.
std::optional<PostFxMode> PostFxSetting::Parse(std::string_view word) {
  if (word == "auto") return PostFxMode::automatic;
  if (word == "on") return PostFxMode::on;
  if (word == "off") return PostFxMode::off;
  return std::nullopt;
}

const char* PostFxSetting::Name(PostFxMode mode) {
  switch (mode) {
    case PostFxMode::on:
      return "on";
    case PostFxMode::off:
      return "off";
    case PostFxMode::automatic:
      break;
  }
  return "auto";
}

}  // namespace roadcrew
