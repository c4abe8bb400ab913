/*
 * Flips the stored vsync choice and shows it as a tick; Flip must store before ShowTick, which
 * reads the choice back from Prefs.
 */
#include "hud/vsync_toggle.h"

#include "core/sound_manager.h"
#include "platform/store/prefs.h"

namespace roadcrew {

using rc::Prefs;

void VsyncToggle::Describe(rc::TypeBuilder<VsyncToggle>& t) {
  t.Operation("Flip", &VsyncToggle::Flip);
}
RC_REGISTER_COMPONENT(VsyncToggle)

bool VsyncToggle::StoredVsync() {
  return Prefs::GetInt(kKey, 1) != 0;
}

void VsyncToggle::OnEnable() {
  ShowTick();
}

void VsyncToggle::Flip() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
  const bool on = !StoredVsync();
  Prefs::SetInt(kKey, on ? 1 : 0);
  if (applyVsync) applyVsync(on);
  ShowTick();
}

void VsyncToggle::ShowTick() {
  // An object without this child shows no tick, but its choice still flips.
  if (rc::Transform* tick = transform().Find("Box/Tick"))
    tick->gameObject().SetActive(StoredVsync());
}

}  // namespace roadcrew
