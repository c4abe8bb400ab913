#pragma once
// ForklifterController: the forklift's mast, a Tool with its own on-screen
// controls (ui/tools/ForklifterControls: the lift buttons, ForklifterButtons).
// While up or down is held (the button, T / G, Page Up / Page Down or the
// shoulders) the fork carriage `lifterLeg` moves along its local y at `speed`
// between `minYLim` and `maxYLim`; letting go of either button stops it where
// it is. A press while the carriage moves, or at the end it would move
// towards, does nothing. The first move after LifterArm has taken a load
// reports the pick (onPropPicked); once the level has set ForklifterLevel::boxDrop
// (the load is over its drop place), the next move that ends at `minYLim`
// with the button still held reports the drop (onPropDropped), once.

#include "core/tool.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class ForklifterButtons;

class ForklifterController : public Tool {
  RC_COMPONENT(ForklifterController, Tool)
 public:
  rc::Ref<rc::GameObject> lifterLeg;
  /// The drop marker, shown once a load is picked; its first child is the sprite the
  /// levels colour.
  rc::Ref<rc::GameObject> sprite;
  float speed = 0.5f;    ///< local units per second
  float maxYLim = 1.5f;  ///< the carriage's highest local y
  float minYLim = 0.1f;  ///< the carriage's lowest local y
  bool isMoving = false;
  rc::Ref<ForklifterButtons> forklifterButtons;
  bool onceButton = false;
  bool checkPropDrop = false;
  bool once = false;

  static inline rc::StaticEvent onPropPicked{"ForklifterController.onPropPicked"};
  static inline rc::StaticEvent onPropDropped{"ForklifterController.onPropDropped"};

  void LateUpdate() override;

  void OnIncrementPointerDown();
  void OnDecrementPointerDown();
  void OnPointerUp();
  rc::Sequence MoveYPositionSequence(bool isIncrementing);

  /// Shows the lift buttons, and the up button's hint hand on the first pick of the install.
  void ShowLiftButtons();
  /// Hides the lift buttons (the level is over or the forklift handed over).
  void HideLiftButtons();
  /// The lift buttons' group, or null before the controls are made.
  rc::GameObject* LiftButtons() const;
  float CarriageHeight() const;

 protected:
  void OnToolReady() override;

 private:
  void StartMove(bool isIncrementing, rc::Ref<rc::GameObject> ForklifterButtons::*unpressed);
  void SetCarriageHeight(float y);

  bool upHeld_ = false;
  bool downHeld_ = false;
};

}  // namespace roadcrew
