#pragma once
// vehicles/: what the game adds to the engine's driving.
//   DriveCustomizations_H  freezing, silencing and re-aiming the player's vehicle for mission
//                          code that does not know the vehicle controller
//   DriveButtons           the on-screen driving buttons, which the keyboard can press too
//   ChangeSuspensionOnEnable  stiffens a vehicle's suspension shortly after it is enabled
//   TowTruckController     the tow rig: joystick aiming, the aiming ray and its marker,
//                          the pick and drop sequences (rig_math.h holds its geometry)
// The vehicles themselves are content (content/vehicles/).

#include "vehicles/drive_customizations.h"
#include "vehicles/rig_math.h"
#include "vehicles/tow_truck_controller.h"
