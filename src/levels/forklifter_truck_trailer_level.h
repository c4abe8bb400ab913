#pragma once
// ForklifterTruckTrailerLevel (content name "Forklifter_TruckTrailer_Level"): the
// forklift loads a box onto a parked truck-trailer, then the player drives the
// truck away. As in ForklifterLevel the player lifts the box and drives into
// the drop area; there the screen fades, the forklift is set at
// `playerBoxDropPos` beside the trailer's bed with the forks' lowest setting
// raised to the bed (`newMinYLim`, the drop marker on the bed at
// `spriteHeight`), and lowering the forks sets the box on the bed. The box then
// belongs to the parked trailer, the forklift backs 3 m away, the parked
// trailer gives way to the drivable one with the box on it, the player is
// handed that one and sent to the green area (`checkpoints[1]`), whose
// "MissionComplete" volume completes the level.

#include "levels/forklifter_level.h"
#include "platform/time/static_event.h"

namespace roadcrew {

class ForklifterTruckTrailerLevel : public ForklifterLevel {
  RC_COMPONENT(ForklifterTruckTrailerLevel, ForklifterLevel)
 public:
  /// Where (position and rotation) the forklift is set to load the trailer.
  rc::Ref<rc::GameObject> playerBoxDropPos;
  float newMinYLim = 0.0f;    ///< the forks' lowest local height while loading: the bed
  float spriteHeight = 0.0f;  ///< the drop marker's local height while loading: on the bed
  rc::Ref<rc::GameObject> box;
  /// The truck-trailer the player drives away, inactive until it is handed over.
  rc::Ref<rc::GameObject> driveTruckTrailer;
  /// The parked truck-trailer the box is loaded onto.
  rc::Ref<rc::GameObject> staticTruckTrailer;
  /// The forklift's mast, taken in the drop area.
  rc::Ref<ForklifterController> forklifterController;

  /// Raised when the player has been handed the truck-trailer.
  static inline rc::StaticEvent onTruckTrailerHandedOver{
      "Forklifter_TruckTrailer_Level.onTruckTrailerHandedOver"};

  static constexpr float kMoveAway = 3.0f;  ///< m along -x the forklift backs off the trailer
  /// m above the bed the box is held when the forklift is set at the trailer with the forks
  /// lower than that, so that lowering them sets it down.
  static constexpr float kBedClearance = 0.25f;

  void OnEnteredCheckpoint_() override;
  void OnBoxDropped() override;

 private:
  rc::Sequence LoadingPlace();
  rc::Sequence MoveLifterAway();
  void SetAtTrailer(ForklifterController& forklift);
  void HandOverTruckTrailer();

  rc::Ref<rc::GameObject> forklift_;
};

}  // namespace roadcrew
