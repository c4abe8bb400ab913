#pragma once
// FireTruckController: the fire truck's water nozzle, a Tool with its own
// on-screen controls (ui/tools/FireTruckControls: a joystick). The horizontal
// aim turns the nozzle mount about its up axis with no limit; the vertical aim
// tilts the nozzle about its local x axis, by `movementSpeed` degrees per frame
// at full deflection, within `minRotation`..`maxRotation` (pushing up raises
// it). The fire level shows the joystick, turns the water on and off and
// follows `nozzleCamTarget` with its nozzle camera. The nozzle reads the
// truck's tool-input record only, never the widgets or the keys.

#include <glm/vec3.hpp>

#include "core/tool.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class FireTruckWaterTrigger;

class FireTruckController : public Tool {
  RC_COMPONENT(FireTruckController, Tool)
 public:
  /// The nozzle mount, turned about its own up axis.
  rc::Ref<rc::GameObject> rotatingObj;
  /// The nozzle, tilted about its local x axis.
  rc::Ref<rc::GameObject> movingObj;
  /// The water jet; the fire levels switch it on and off.
  rc::Ref<rc::GameObject> water;
  /// The point the fire level's nozzle camera follows.
  rc::Ref<rc::GameObject> nozzleCamTarget;
  /// The object carrying the FireTruckWaterTrigger.
  rc::Ref<rc::GameObject> firetruckWaterTrigger;
  float rotationSpeed = 30.0f;  ///< degrees per second at full horizontal input
  float movementSpeed = 0.5f;   ///< degrees per frame at full vertical input
  /// The nozzle's joystick, from its controls.
  rc::Ref<rc::Joystick> joystick;
  float rotationInput = 0.0f;
  float movementInput = 0.0f;
  bool giveInput = true;
  /// The nozzle's local Euler angles as last written, degrees.
  glm::vec3 currentRotation{0.0f};
  float minRotation = -10.0f;  ///< degrees, the highest pitch (negative raises the nozzle)
  float maxRotation = 5.0f;    ///< degrees, the lowest pitch

  void LateUpdate() override;
  void RotateNozzle();
  void MoveNozzle();
  void GuideTheAim();

  /// The water volume's trigger, or null.
  FireTruckWaterTrigger* WaterTrigger() const;

 protected:
  void OnToolReady() override;

 private:
  glm::vec2 Aim() const;
};

}  // namespace roadcrew
