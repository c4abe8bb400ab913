#pragma once
// ForklifterLevel: the plain forklift level. The player drives the forklift to
// the box and lifts it (the forklift tool reports the pick), which opens the
// green drop area, `checkpoints[0]`; in the area the forklift is held still,
// the down button's hint shows once per install and ForklifterLevel::boxDrop
// tells the tool that lowering the forks to the bottom now sets the box down,
// which completes the level.

#include <vector>

#include "core/mission_context.h"
#include "platform/scene/component_registry.h"
#include "platform/time/sequence.h"

namespace roadcrew {

class ForklifterController;

class ForklifterLevel : public rc::Behaviour, public MissionContextUser {
  RC_COMPONENT(ForklifterLevel, rc::Behaviour)
 public:
  /// Entry 0: the drop area, opened when the box is picked.
  std::vector<rc::Ref<rc::GameObject>> checkpoints;
  /// The vehicle the player drives now, taken 3 s in.
  rc::Ref<rc::GameObject> player;

  /// The forklift stands in the drop area: lowering the forks now drops the box. It keeps
  /// what the last forklift level left until 3 s into the next.
  static inline bool boxDrop = false;

  static constexpr float kOrbitAngle = 30.0f;  ///< degrees, the driving camera's view

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnMissionContext(MissionContext& context) override;

  void CameraOrbit();
  void OnBoxPicked();
  /// The drop area reached; the truck-trailer level loads the trailer there instead.
  virtual void OnEnteredCheckpoint_();
  /// The box set down: the level is complete, or (truck-trailer) the trailer is loaded.
  virtual void OnBoxDropped();
  void OnLevelComplete();

 protected:
  MissionContext* Context() const { return context_.Get(); }
  /// The forklift the player drives, or null.
  ForklifterController* Forklift() const;
  /// Marks the drop area reached: the marker green, the forklift on its stopping drag.
  void MarkDropReached();
  /// Holds the forklift still and arms the drop, with the down hint once per install.
  void ArmDrop();

 private:
  rc::Sequence StartSequence();
  rc::Sequence DropAreaReached();
  void SetOrbit();

  rc::Ref<MissionContext> context_;
};

}  // namespace roadcrew
