#pragma once
// Handing the player another vehicle: its controller is enabled and becomes
// the active player vehicle (the one the keys and on-screen controls drive),
// the mission context makes it the player's (the game manager names it, its
// tool-input record takes the keys, its parts get the context), its
// MissionCollider re-reads its references, and the driving camera follows
// it. The vehicle left behind keeps its controller as it is; the caller
// decides whether to park it, and switches the vehicle's own tool on or off.
//
// A vehicle whose controller is off has no wheels under it, so a vehicle that
// waits in a level for the player (or is left behind) is parked: its body is
// held kinematic where it stands until it is handed to the player again.

#include "platform/object/objects.h"

namespace roadcrew {

class MissionContext;

/// Gives the player `vehicle`. Returns false (and logs) when it has no VehicleController.
bool HandPlayerVehicle(MissionContext& context, rc::GameObject& vehicle);

/// Switches `vehicle`'s controller off and holds its body where it stands.
void ParkVehicle(rc::GameObject& vehicle);

}  // namespace roadcrew
