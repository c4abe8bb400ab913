#pragma once
// Truck_Tow_Drop_Truck_Level: the tow-truck delivery level. The player drives
// the spawned vehicle to a first checkpoint, is handed the tow truck that
// stands in the level (after a one-second camera glide), clears the wrecked
// car from the road with it, and is handed the first vehicle back (after a
// second glide) to park it in the green area. Its references come from the
// mission context, read 4 s after the level starts.

#include <vector>

#include "core/mission_context.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class Truck_Tow_Drop_Truck_Level : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(Truck_Tow_Drop_Truck_Level, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> towtruck;
  rc::Ref<rc::GameObject> cutsceneCam;
  rc::Ref<rc::GameObject> finalArrows;
  rc::Ref<rc::GameObject> cutsceneCamPos1;  ///< marker: where the first glide ends
  rc::Ref<rc::GameObject> cutsceneCamPos2;  ///< marker: where the second glide ends
  std::vector<rc::Ref<rc::GameObject>> checkpoints;
  rc::Ref<rc::GameObject> driveCanvas;
  rc::Ref<rc::GameObject> driveCamera;
  rc::Ref<rc::GameObject> player;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnMissionContext(MissionContext& context) override;

  void GettingInitRefs();
  void OnFirstCheckpoint();
  void OnSecondCheckpoint();
  void OnCarPicked();
  void OnCarDroppped();
  void OnThirdCheckpoint();

 private:
  rc::Sequence FirstCheckpoint();
  rc::Sequence AfterCarDropped();
  void ActivateCheckpoint(size_t index);
  void StartTowTruckDrop();

  rc::Ref<MissionContext> context_;
};

}  // namespace roadcrew
