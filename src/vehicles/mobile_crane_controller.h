#pragma once
// MobileCraneController: the loading crane of the train-and-crane levels, a
// Tool with its own on-screen controls (ui/tools/CraneControls: a joystick and
// the pick button). The horizontal aim turns the upper body, the vertical aim
// slides the telescopic arm, and a ray straight down from the arm's head marks
// where the magnet would go. When the ray finds the cargo car the joystick
// goes and the pick button comes; pick (the button, E or the pad's Y) turns
// the crane to the car, lets the wire down, hangs the car on the magnet and
// swings back. The player then aims at the train's flat wagon; when the ray
// finds the loading target the button comes again and the drop sets the car
// on the wagon, the camera moves to a last view, the train leaves and the
// mission is complete. The crane reads only its tool-input record.
//
// CraneWorkSite: what the crane needs of the level it works in (the cut-scene
// camera and its markers, the wagon, its loading target, the train), found on
// the crane's parent.

#include <string>

#include "core/tool.h"
#include "platform/physics/components.h"
#include "platform/physics/physics_service.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/static_event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace roadcrew {

class CraneWorkSite {
 public:
  virtual rc::GameObject* CutsceneCamera() const = 0;
  virtual rc::GameObject* CarDropCameraPose() const = 0;
  virtual rc::GameObject* FinalCameraPose() const = 0;
  /// The loading target's holder, shown once the car hangs on the magnet.
  virtual rc::GameObject* CarDropTrigger() const = 0;
  /// The wagon the car is set on.
  virtual rc::GameObject* TrainTrailer() const = 0;
  virtual void SetTrainSpeed(float speed) = 0;

 protected:
  ~CraneWorkSite() = default;
};

class MobileCraneController : public Tool {
  RC_COMPONENT(MobileCraneController, Tool)
 public:
  rc::Ref<rc::GameObject> rotatingObj;
  rc::Ref<rc::GameObject> thirdArm;
  rc::Ref<rc::GameObject> raycastObj;
  rc::Ref<rc::GameObject> circleInstance;
  rc::Ref<rc::GameObject> wireParent;
  rc::Ref<rc::GameObject> cargoCar;
  rc::Ref<rc::GameObject> cargocarcenterCube;
  rc::Ref<rc::GameObject> carPickGreen;
  rc::Ref<rc::GameObject> trainGreen;
  rc::Ref<rc::GameObject> magnet;
  float rotationSpeed = 30.0f;  ///< degrees per second at full horizontal aim
  float movementSpeed = 1.5f;   ///< m per second at full vertical aim
  float thirdArmMax = 6.0f;     ///< m, the arm's largest local z
  float thirdArmMin = -1.0f;    ///< m, its smallest
  float raycastDistance = 10.0f;
  rc::LayerMask layerMask;
  rc::Color greenSprite{0.2f, 0.9f, 0.35f, 1.0f};  ///< the marker on the cargo car
  rc::Color squareWhite{1.0f, 1.0f, 1.0f, 1.0f};   ///< the marker while aiming at the wagon
  rc::Color squareGreen{0.0f, 0.9f, 0.46f, 1.0f};  ///< the marker on the loading target
  float magnetYRot = 0.0f;                         ///< degrees, the magnet's yaw in the drop pose
  float thirdArmZPos = 0.0f;                       ///< m, the arm's local z in the drop pose
  float rotatingObjYRot = 0.0f;      ///< degrees, the upper body's yaw in the drop pose
  float wireParentYScale = 1.0f;     ///< m of wire in the drop pose
  float pickArmZ = 0.197f;           ///< m, the arm's local z while picking
  float pickWireYScale = 4.926669f;  ///< m of wire let down to the car
  std::string pickText = "PICK";     ///< the pick button's label while it picks ...
  std::string dropText = "DROP";     ///< ... and while it drops
  rc::Ref<rc::Joystick> joystick;
  rc::Ref<rc::GameObject> pickDropButton;
  bool giveInput = true;
  float rotationInput = 0.0f;
  float movementInput = 0.0f;
  bool isHitWithAccidentedCar = false;
  bool isHitWithCarDropTrain = false;

  static inline rc::StaticEvent OnCargoCarPicked{"MobileCraneController.OnCargoCarPicked"};
  static inline rc::StaticEvent OnCargoCarDropped{"MobileCraneController.OnCargoCarDropped"};

  void Start() override;
  void LateUpdate() override;

  /// The level hands over the crane: the joystick comes, centred, and the car's highlight.
  void StartWork();
  void OnPickButtonClicked();
  void OnPickButtonClickedCarDrop();
  /// Where the crane is to aim now: the cargo car, then the wagon's loading place.
  glm::vec3 AimTarget() const;
  rc::Sequence LerpCamToTrain(glm::vec3 pos, glm::quat rot);

 protected:
  void OnToolReady() override;

 private:
  enum class Armed { None, Pick, Drop };

  void TakePress();
  void TurnUpperBody();
  void SlideArm();
  void CastRay();
  void HangMagnet();
  void HandleCarHit();
  void HandleTrainHit();
  void ArmButton(Armed armed, const std::string& label);
  void SetMarkerColour(const rc::Color& colour);
  rc::Sequence CraneOp();
  rc::Sequence CarDropOp();

  CraneWorkSite* Site() const;

  rc::Ref<rc::Component> site_;
  Armed armed_ = Armed::None;
};

}  // namespace roadcrew
