#pragma once
// AsphaltDropper: the volume under the dumper's open tailgate where the asphalt lands. Each
// physics step, every road segment in it that is still to be laid rises (road_segment.h);
// the first one risen since a segment last left the volume is counted as laid, and
// OnAsphaltRoadObjAdded is raised. So a segment that comes in while another is still inside
// is counted only once one leaves, and if it is laid by then it is never counted: the count
// follows the road as it comes out from under the truck. A segment is counted once however
// often it comes back. A segment leaving turns the pour off until the next one is counted.
// Green markers the volume reaches pop.

#include <vector>

#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class DumperTruckController;

class AsphaltDropper : public rc::Behaviour {
  RC_COMPONENT(AsphaltDropper, rc::Behaviour)
 public:
  /// The segments counted as laid, in the order they were counted.
  std::vector<rc::Ref<rc::GameObject>> doneAsphaltObjects;
  /// A segment was counted and none has left since.
  bool isOnce = false;
  rc::Ref<DumperTruckController> dumperTruckController;

  static inline rc::StaticEvent OnAsphaltRoadObjAdded{"AsphaltDropper.OnAsphaltRoadObjAdded"};

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(rc::Collider& other) override;
  void OnTriggerStay(rc::Collider& other) override;
  void OnTriggerExit(rc::Collider& other) override;

 private:
  bool Counted(const rc::GameObject& segment) const;
};

}  // namespace roadcrew
