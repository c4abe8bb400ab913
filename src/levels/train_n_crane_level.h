#pragma once
// TrainNCraneLevel: the train-and-crane level in three phases. The player
// drives the train along its track to the stop (TrainStopTrigger), is handed
// the spawned mobile-crane truck after a camera move and drives it to its
// working spot ("CraneCarPickTrigger"), where the truck makes way for the
// loading crane (MobileCraneController), which sets itself on its platform and
// then loads the cargo car onto the train and completes the mission. The
// level opens on the train's view at once when played straight in, or when
// Play is pressed on the in-game menu. Its references come from the mission
// context; it is the crane's work site.

#include <string>

#include "core/mission_context.h"
#include "platform/animation/animator.h"
#include "platform/scene/component_registry.h"
#include "platform/time/sequence.h"
#include "vehicles/mobile_crane_controller.h"

namespace roadcrew {

class TrainManager;

class TrainNCraneLevel : public rc::Behaviour, public MissionContextUser, public CraneWorkSite {
  RC_COMPONENT(TrainNCraneLevel, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> trainCamera;
  /// The train's on-screen controls (its throttle slider and handbrake), from the train.
  rc::Ref<rc::GameObject> trainControlCanvas;
  rc::Ref<rc::GameObject> mobileCraneStatic;
  rc::Ref<rc::GameObject> cutsceneCamera;
  rc::Ref<rc::GameObject> carsPickPoint;
  rc::Ref<rc::GameObject> trainTrailer;
  rc::Ref<rc::GameObject> train;
  rc::Ref<rc::GameObject> menuCam;
  rc::Ref<rc::GameObject> carDropTrigger;
  rc::Ref<rc::GameObject> cutsceneCamPos;
  rc::Ref<rc::GameObject> craneCamPos;
  rc::Ref<rc::GameObject> mobileCraneStaticPos;
  rc::Ref<rc::GameObject> cutsceneCamPosCarDrop;
  rc::Ref<rc::GameObject> finalCutsceneCamPos;
  /// The crane truck's working spot, whose marker goes when the crane takes over.
  rc::Ref<rc::GameObject> craneSpot;
  /// The objective shown when the train sets off.
  std::string trainObjective = "Drive the train to the dry port";
  /// The objectives shown when the crane is ready, and when the car hangs on its magnet.
  std::string craneObjective;
  std::string dropObjective;
  rc::Ref<rc::GameObject> player;
  rc::Ref<rc::GameObject> driveCamera;
  rc::Ref<rc::GameObject> driveCanvas;
  rc::Ref<rc::Animator> playerAnimator;

  static constexpr float kTrainViewOrbit = -35.0f;  ///< degrees
  static constexpr float kCraneTruckSpring = 4000000.0f;
  static constexpr float kCraneHeight = 0.655f;  ///< m, the loading crane's root above ground

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnMissionContext(MissionContext& context) override;

  void LevelStarted();
  void OnTrainStopped();
  void StartCraneWork();
  void OnCargoCarPicked();

  // --- the crane's work site -----------------------------------------------------------
  rc::GameObject* CutsceneCamera() const override { return cutsceneCamera.Get(); }
  rc::GameObject* CarDropCameraPose() const override { return cutsceneCamPosCarDrop.Get(); }
  rc::GameObject* FinalCameraPose() const override { return finalCutsceneCamPos.Get(); }
  rc::GameObject* CarDropTrigger() const override { return carDropTrigger.Get(); }
  rc::GameObject* TrainTrailer() const override { return trainTrailer.Get(); }
  void SetTrainSpeed(float speed) override;

 private:
  TrainManager* Train() const;
  MobileCraneController* Crane() const;
  void ShowTrainView();
  void MovePauseButton(rc::GameObject* under);
  void ShowObjective(const std::string& text);
  rc::Sequence StartLevel();
  rc::Sequence TrainStopped();
  rc::Sequence CraneWork();
  rc::Sequence MoveCamera(rc::Ref<rc::GameObject> marker, double wait);

  rc::Ref<MissionContext> context_;
};

}  // namespace roadcrew
