#pragma once
// FireTruckLevel: the fire-truck level the fire truck finishes itself. As in
// FireTruckThenTowLevel the player drives to the fire and puts it out; then
// the water stops, the driving camera comes back, the truck glides in half a
// second onto `firetruckPos` (off the burning car, facing the way out) and the
// player drives it to the workshop.

#include "levels/fire_truck_then_tow_level.h"

namespace roadcrew {

class FireTruckLevel : public FireTruckThenTowLevel {
  RC_COMPONENT(FireTruckLevel, FireTruckThenTowLevel)
 public:
  /// Where the fire truck is put once the fire is out.
  rc::Ref<rc::GameObject> firetruckPos;

 protected:
  void OnFireExtinguished_() override;

 private:
  rc::Sequence AfterFireOut();
  rc::Sequence LerpFireTruckPos();
};

}  // namespace roadcrew
