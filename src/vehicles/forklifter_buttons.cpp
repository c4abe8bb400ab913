/*
 * Registers the lift-button group's object references by name; the component has no logic here,
 * and ForklifterController switches the hands and images.
 */
#include "vehicles/forklifter_buttons.h"

namespace roadcrew {

void ForklifterButtons::Describe(rc::TypeBuilder<ForklifterButtons>& t) {
  using B = ForklifterButtons;
  t.Field("upButton", &B::upButton)
      .Field("downButton", &B::downButton)
      .Field("upHand", &B::upHand)
      .Field("downHand", &B::downHand)
      .Field("upUnpressed", &B::upUnpressed)
      .Field("downUnpressed", &B::downUnpressed);
}
RC_REGISTER_COMPONENT(ForklifterButtons)

}  // namespace roadcrew
