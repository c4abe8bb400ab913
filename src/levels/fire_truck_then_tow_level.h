#pragma once
// FireTruckThenTowLevel: the fire-truck level that ends with the tow truck.
// The player drives the spawned fire truck to the burning car; in the
// "FireTruckStart" volume the view goes to a camera behind the water nozzle,
// the nozzle's joystick comes and the water runs, and the player aims it until
// every fire is out. Then the camera moves to the tow truck standing in the
// level, the player is handed it, lifts the burnt car and drives it to the
// workshop, where the level's "MissionComplete" volume completes it.
//
// FireTruckLevel derives from it and ends differently (fire_truck_level.h):
// the subscriptions stay the base's, the handler of the fires going out is
// its own. References come from the mission context, read 3 s in.

#include "core/mission_context.h"
#include "core/scene_singleton.h"
#include "platform/scene/component_registry.h"
#include "platform/time/sequence.h"

namespace rc {
class SmoothFollow;
}

namespace roadcrew {

class FireTruckController;

class FireTruckThenTowLevel : public SceneSingleton<FireTruckThenTowLevel>,
                              public MissionContextUser {
  RC_COMPONENT(FireTruckThenTowLevel, rc::Behaviour)
 public:
  /// The camera used while spraying, carrying a SmoothFollow.
  rc::Ref<rc::GameObject> waterNozzleCamera;
  /// The tow truck waiting in the level (its controller and rig start off).
  rc::Ref<rc::GameObject> towTruck;
  rc::Ref<rc::GameObject> burnedCar;
  /// The "AccidentCarPick" volume at the burnt car, inactive until the tow truck is handed over.
  rc::Ref<rc::GameObject> burnedCarPickTrigger;
  /// Where the camera move to the tow truck ends.
  rc::Ref<rc::GameObject> camPosTowTruck;
  /// The workshop goal, inactive until the last leg.
  rc::Ref<rc::GameObject> endpoint;
  int numOfFireObjects = 0;
  float fireDownValue = 0.0f;  ///< m, the fires' local height at which they are out
  float firedownSpeed = 1.0f;  ///< m per second of water on a fire

  rc::Ref<rc::GameObject> fireTruck;
  rc::Ref<rc::GameObject> driveCamera;
  rc::Ref<rc::GameObject> driveCanvas;
  rc::Ref<rc::Joystick> joystick;
  rc::Ref<rc::SmoothFollow> nozzleCamSmoothFollow;
  rc::Ref<FireTruckController> fireTruckController;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnMissionContext(MissionContext& context) override;

  void GettingInitReferences();
  void StartFireTruckOp_();
  void OnFireExtinguishedEvent();
  void AfterCarPicked();

 protected:
  virtual void OnFireExtinguished_();
  MissionContext* Context() const { return context_.Get(); }
  /// The water and its sound stop, the joystick goes centred.
  void StopSpraying(bool water, bool sound);
  void PutAwayJoystick();
  void ShowObjective(const char* text);

 private:
  rc::Sequence StartFireTruckOp();
  rc::Sequence MoveCameraToTowTruck();

  rc::Ref<MissionContext> context_;
};

/// Moves `camera` from where it is to `target`'s pose over `seconds` of scaled time, a
/// step per frame at the end of the frame (position linear, rotation normalised linear).
rc::Sequence GlideTo(rc::Ref<rc::GameObject> camera, glm::vec3 position, glm::quat rotation,
                     float seconds);

}  // namespace roadcrew
