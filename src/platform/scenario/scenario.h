#pragma once
// platform/scenario: plays the game by itself through the player's own inputs.
// A scenario is plain text, one action or expectation per line ('#' starts a
// comment), so a failure names its line:
//
//   click HUD/MainMenu/PlayButton
//   drive_to @Mission/Checkpoint1 until MissionCollider.OnEnteredFirstCheckpoint
//   hold Space 2
//   wait 3
//   expect_field @Player VehicleController.engineTorque 20
//   wait_field @Junction/Signal SignalController.isGreen 1 timeout 40
//   screenshot pause_page    # a PNG of this frame, in the run's picture folder
//
//   script.h   parsing lines into steps, with errors that name the line
//   actions.h  verbs the game registers (a tool's own autopilot actions), played
//              through the same keys, pads and widgets as the built-in ones
//   driver.h   the driver: steers, gasses and brakes the active player vehicle
//              toward targets with injected keys and a gamepad stick
//   probes.h   readable component fields for expectations ("Type.field")
//   runner.h   ScenarioRunner: runs the steps frame by frame, with time-outs
//   service.h  ScenarioService: the runner in the frame, the autopilot's route
//              from whoever provides it (the game's level templates)
//
// Paths name objects from a scene root ("HUD/DriveCanvas/Gas", inactive ones
// too); "@a/b" is relative to the context object (the level whose route runs),
// and "@Player" is the active player vehicle.

#include "platform/scenario/actions.h"
#include "platform/scenario/driver.h"
#include "platform/scenario/probes.h"
#include "platform/scenario/runner.h"
#include "platform/scenario/script.h"
#include "platform/scenario/service.h"
