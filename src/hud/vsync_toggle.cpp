#include "hud/vsync_toggle.h"

#include "core/sound_manager.h"
#include "platform/store/prefs.h"

namespace roadcrew {

using rc::Prefs;

void VsyncToggle::Describe(rc::TypeBuilder<VsyncToggle>&) {}
RC_REGISTER_COMPONENT(VsyncToggle)

bool VsyncToggle::StoredVsync() {
  return Prefs::GetInt(kKey, 1) != 0;
}

void VsyncToggle::Start() {
  ShowTick();
  rc::Transform* box = transform().Find("Box");
  auto* button = box ? box->gameObject().GetComponent<rc::Button>() : nullptr;
  if (button) button->onClick.AddListener([this] { Flip(); });
}

void VsyncToggle::Flip() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
  const bool on = !StoredVsync();
  Prefs::SetInt(kKey, on ? 1 : 0);
  if (applyVsync) applyVsync(on);
  ShowTick();
}

void VsyncToggle::ShowTick() {
  if (rc::Transform* tick = transform().Find("Box/Tick"))
    tick->gameObject().SetActive(StoredVsync());
}

}  // namespace roadcrew
