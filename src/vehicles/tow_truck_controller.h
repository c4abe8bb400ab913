#pragma once
// TowTruckController: the tow truck's lifting rig, a Tool with its own
// on-screen controls (ui/tools/TowTruckControls: a joystick and the pick
// button). While the truck drives the rig idles; in the accident car's pick
// volume the joystick takes over (the horizontal aim turns the boom, the
// vertical aim slides the telescopic shaft) and an aiming ray from the shaft
// marks where it points. Once the ray touches the accident car the joystick
// goes and the pick button comes; pressing pick (the button, E or the pad's Y)
// runs the pick sequence, which swings the claw over the car, lifts it onto the
// hook and folds the boom back, and a level script later runs the drop
// sequence. Each sequence ends by raising its static event. The rig reads the
// truck's tool-input record only, never the widgets or the keys.

#include "core/tool.h"
#include "platform/physics/components.h"
#include "platform/physics/physics_service.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace roadcrew {

struct RigRay;

class TowTruckController : public Tool {
  RC_COMPONENT(TowTruckController, Tool)
 public:
  rc::Ref<rc::Joystick> joystick;
  float rotationInput = 0.0f;
  float movementInput = 0.0f;
  rc::Ref<rc::GameObject> towTruckObj;
  rc::Ref<rc::GameObject> rotatingObj;
  rc::Ref<rc::GameObject> movingObj;
  rc::Ref<rc::GameObject> forksParent;
  rc::Ref<rc::GameObject> jawHandler;
  rc::Ref<rc::GameObject> movingObjParentForLerp;
  rc::Ref<rc::GameObject> rotRef;
  rc::Ref<rc::GameObject> raycastObj;
  rc::Ref<rc::GameObject> accCarParent_Line;
  rc::Ref<rc::GameObject> pickDropButton;
  rc::Ref<rc::GameObject> accidentedCar;
  float raycastDistance = 10.0f;  ///< m
  float rotationSpeed = 40.0f;    ///< degrees per second at full horizontal input
  float movementSpeed = 1.5f;     ///< m per second at full vertical input
  float movObjZLimMin = 4.0f;     ///< m, the shaft's largest local z
  float movObjZLimMax = 0.0f;     ///< m, the shaft's smallest local z
  rc::Ref<rc::GameObject> circleInstance;
  rc::Color greenSprite{0.2f, 0.9f, 0.3f, 1.0f};  ///< the marker's look on the accident car
  rc::LayerMask layerMask;
  glm::vec3 movingObjInitPos{0.0f};
  glm::quat rotatingObjInitRot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 accCarCenterPoint{0.0f};
  bool isHitWithAccidentedCar = false;
  /// The pick button shows and a press of pick starts the pick sequence.
  bool awaitingPick = false;
  bool giveInput = true;
  float mainYRotation = 0.0f;         ///< degrees, the boom's yaw in the drop pose
  float forksParentYRotation = 0.0f;  ///< degrees, the claw group's yaw in the drop pose
  float movingObjZPos = 2.0f;         ///< m, the shaft's local z in the drop pose

  static inline rc::StaticEvent OnAccidentedCarPicked{"TowTruckController.OnAccidentedCarPicked"};
  static inline rc::StaticEvent OnAccidentedCarDropped{"TowTruckController.OnAccidentedCarDropped"};

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

  void OnEnteredCarPickupTrigger();
  void OnPickButtonClicked();
  void DropCar_();
  void GetInitPosAndRot();
  void SetInitPosAndRot();
  rc::Sequence PickCar();
  rc::Sequence DropCar();

 protected:
  void OnToolReady() override;

 private:
  void TakePickPress();
  void RotateBoom();
  void SlideShaft();
  void CastRay();
  bool OnTheBody(const RigRay& ray) const;
  void HandleAccidentCarHit();
  void PlayRig(const char* state);
  void SetJawAnimator(bool enabled);
};

}  // namespace roadcrew
