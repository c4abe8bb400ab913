/*
 * Makes the junction's two paths and its car list known by name; TrafficSpacing reads the list at
 * its start.
 */
#include "traffic/traffic_controller.h"

namespace roadcrew {

void TrafficController::Describe(rc::TypeBuilder<TrafficController>& t) {
  t.Field("trafficPath1", &TrafficController::trafficPath1)
      .Field("trafficPath2", &TrafficController::trafficPath2)
      .Field("trafficCars", &TrafficController::trafficCars);
}
RC_REGISTER_COMPONENT(TrafficController)

}  // namespace roadcrew
