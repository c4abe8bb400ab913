#pragma once
// DescreaseSand: a sand heap on the road line, flattened by the road roller. Its object holds
// the volume the roller drives through and two children: the heap (the first) and the
// flattened layer (the second). Each physics step a collider tagged "Roller" stays in the
// volume, the heap sinks 1 m/s until it is down at kHeapFloor, and while it sinks the layer
// rises 0.8 m/s up to kLayerTop. Once the heap is down nothing moves any more. Entering and
// leaving change nothing; a heap touched twice in one step (a roller with two colliders in
// it) sinks once.

#include "platform/object/objects.h"
#include "platform/physics/components.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class DescreaseSand : public rc::Behaviour {
  RC_COMPONENT(DescreaseSand, rc::Behaviour)
 public:
  static constexpr const char* kRollerTag = "Roller";
  static constexpr float kHeapFloor = -0.68f;  ///< m, the heap's lowest local height
  static constexpr float kLayerTop = 0.25f;    ///< m, the layer rises while below this
  static constexpr float kHeapSpeed = 1.0f;    ///< m/s
  static constexpr float kLayerSpeed = 0.8f;   ///< m/s

  /// The heap, the object's first child.
  rc::Ref<rc::GameObject> child1;
  /// The flattened layer, its second child.
  rc::Ref<rc::GameObject> child2;

  void Awake() override;
  void OnTriggerStay(rc::Collider& other) override;

  /// The heap is down at its floor.
  bool Flat() const;

 private:
  int64_t lastStep_ = -1;
};

}  // namespace roadcrew
