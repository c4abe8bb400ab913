#pragma once
// ForklifterButtons: the forklift's lift buttons on its on-screen controls
// (ui/tools/ForklifterControls), the group the forklift shows once a load is on
// its forks. Up and down are held to move the fork carriage; each has a
// released-look image, hidden while the button is pressed, and a hint hand the
// forklift and its levels show once per install.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class ForklifterButtons : public rc::Behaviour {
  RC_COMPONENT(ForklifterButtons, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> upButton;
  rc::Ref<rc::GameObject> downButton;
  rc::Ref<rc::GameObject> upHand;
  rc::Ref<rc::GameObject> downHand;
  rc::Ref<rc::GameObject> upUnpressed;
  rc::Ref<rc::GameObject> downUnpressed;
};

}  // namespace roadcrew
