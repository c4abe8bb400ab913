#pragma once
// Handing the player another vehicle: its controller is enabled and becomes
// the active player vehicle (the one the keys and on-screen controls drive),
// GameManager names it the player's, its MissionCollider re-reads its
// references, and the driving camera follows it. The vehicle left behind keeps
// its controller as it is; the caller decides whether to switch it off, and
// switches the vehicle's own tool on or off.

#include "platform/object/objects.h"

namespace roadcrew {

/// Gives the player `vehicle`. Returns false (and logs) when it has no VehicleController.
bool HandPlayerVehicle(rc::GameObject& vehicle);

}  // namespace roadcrew
