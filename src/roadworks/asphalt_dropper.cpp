/*
 * Turns trigger callbacks into road-laying progress: staying segments are raised through
 * road_segment, and a finished one is recorded and announced. OnTriggerStay sets isOnce and
 * OnTriggerExit clears it, so the two together pace the count. The truck found in Start is needed
 * only to switch off its particles.
 */
#include "roadworks/asphalt_dropper.h"

#include <algorithm>

#include "platform/time/clock.h"
#include "roadworks/dumper_truck_controller.h"
#include "roadworks/green_marker.h"
#include "roadworks/road_segment.h"

namespace roadcrew {

void AsphaltDropper::Awake() {
  doneAsphaltObjects.clear();
}

void AsphaltDropper::Start() {
  dumperTruckController = gameObject().GetComponentInParent<DumperTruckController>();
}

void AsphaltDropper::OnTriggerEnter(rc::Collider& other) {
  PopGreenMarker(other.gameObject());
}

void AsphaltDropper::OnTriggerStay(rc::Collider& other) {
  rc::GameObject& segment = other.gameObject();
  // Raising comes before the isOnce test, so a segment keeps rising even while another one holds
  // the count.
  if (!road_segment::Is(segment) || !road_segment::Raise(segment, rc::Time::deltaTime())) return;
  // A segment that comes back under the tailgate half laid (the truck backed up) is laid on
  // but not counted again.
  if (isOnce || Counted(segment)) return;
  isOnce = true;
  // Recorded before the event is raised, so listeners already find the segment in the list.
  doneAsphaltObjects.emplace_back(&segment);
  OnAsphaltRoadObjAdded.Raise();
}

void AsphaltDropper::OnTriggerExit(rc::Collider& other) {
  if (!road_segment::Is(other.gameObject())) return;
  isOnce = false;
  DumperTruckController* truck = dumperTruckController.Get();
  if (truck && truck->dropParticles) truck->dropParticles->SetActive(false);
}

bool AsphaltDropper::Counted(const rc::GameObject& segment) const {
  // Compares object addresses, so segments that look alike still count separately.
  return std::any_of(
      doneAsphaltObjects.begin(), doneAsphaltObjects.end(),
      [&segment](const rc::Ref<rc::GameObject>& done) { return done.Get() == &segment; });
}

void AsphaltDropper::Describe(rc::TypeBuilder<AsphaltDropper>& t) {
  t.Field("isOnce", &AsphaltDropper::isOnce)
      .Field("dumperTruckController", &AsphaltDropper::dumperTruckController);
}
RC_REGISTER_COMPONENT(AsphaltDropper)

}  // namespace roadcrew
