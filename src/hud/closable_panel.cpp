/*
 * Shows and hides one object with a tap sound; Open, Close and IsOpen find it through Target, so
 * they agree on which one.
 */
#include "hud/closable_panel.h"

#include "core/sound_manager.h"

namespace roadcrew {

namespace {
void Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
}
}  // namespace

rc::GameObject& ClosablePanel::Target() const {
  return panel ? *panel.Get() : gameObject();
}

void ClosablePanel::Open() {
  Click();
  Target().SetActive(true);
}

void ClosablePanel::Close() {
  Click();
  Target().SetActive(false);
}

bool ClosablePanel::IsOpen() const {
  // Parents count too: a panel switched on under a hidden parent is not open.
  return Target().activeInHierarchy();
}

void ClosablePanel::Describe(rc::TypeBuilder<ClosablePanel>& t) {
  t.Field("panel", &ClosablePanel::panel)
      .Operation("Open", &ClosablePanel::Open)
      .Operation("Close", &ClosablePanel::Close);
}
RC_REGISTER_COMPONENT(ClosablePanel)

}  // namespace roadcrew
