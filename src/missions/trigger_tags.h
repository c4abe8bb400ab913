#pragma once
// TriggerTags: the table from a volume's tag to what driving into it does.
// MissionCollider, on the player's vehicle, looks up the tag of every volume
// the vehicle enters and runs the handler registered for it; a tag compares
// exactly, and a tag nobody registered ("Player", an untagged object) does
// nothing. Each tag is registered by the feature that handles it, in a file
// of that feature's own, with its rank in the dispatch order:
//
//   void EnterPickVolume(TriggerEntry& entry) {
//     entry.StopVehicle();
//     entry.DisableVolume();
//     MissionCollider::OnEnteredAccidentCarPickTrigger.Raise();
//   }
//   [[maybe_unused]] const bool registered =
//       TriggerTags::Register({"AccidentCarPick", 40, &EnterPickVolume, 2});
//
// The game's tags in dispatch order, with their ranks: "MissionComplete" 10,
// "MissionFail" 20, "AttachTrailer" 30, "AccidentCarPick" 40,
// "PassengerTrigger" 50, "DropAsphalt" 60, "StartRollerTrigger" 70,
// "CraneCarPickTrigger" 80, "FireTruckStart" 90, "Checkpoint" 100, "Coin" 110,
// "NPCRagdoll" 120, "MovableProp" 130. A new tag takes a free rank.
//
// A tag whose volumes are places the player is sent to names its goal step (MissionGoals
// points at the next one): 1 a gate on the way ("Checkpoint"), 2 the work (a pick volume,
// a stop, a coupling, the fire, the road job), 3 the finish ("MissionComplete").

#include <string>
#include <string_view>
#include <vector>

namespace rc {
class Collider;
class GameObject;
}  // namespace rc

namespace roadcrew {

class MissionCollider;

/// One entry of the player's vehicle into a tagged volume.
struct TriggerEntry {
  MissionCollider& dispatcher;  ///< on the vehicle: its references and the mission context
  rc::GameObject& volume;
  rc::Collider& collider;  ///< the volume's collider the vehicle entered

  /// Inputs zeroed, the skid sound off, the vehicle's stopping drag.
  void StopVehicle() const;
  /// The vehicle's stopping drag alone (inputs and sound as they are).
  void ApplyStoppingDrag() const;
  /// Retires the volume: its first collider off (the object stays visible) ...
  void DisableVolume() const;
  /// ... or its whole object off.
  void DeactivateVolume() const;
};

struct TriggerTag {
  const char* tag;
  int rank;  ///< place in the dispatch order
  void (*enter)(TriggerEntry& entry);
  int goal = 0;  ///< the goal step of its volumes; 0: not a place to go
};

class TriggerTags {
 public:
  /// Adds a tag; false (and an error logged) when it is registered already.
  static bool Register(TriggerTag tag);
  /// The registration for `tag`, or null.
  static const TriggerTag* Find(std::string_view tag);
  /// The registered tags in dispatch order.
  static std::vector<std::string> Names();
  /// The tags of goals, the earliest goal step first.
  static std::vector<TriggerTag> Goals();
};

}  // namespace roadcrew
