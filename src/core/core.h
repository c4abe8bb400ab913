#pragma once
// core/: what every other part of the game stands on.
//   StaticVariables, PrefsManager  the store's keys and the first-run defaults
//   CoinsAfterCredit, CoinsDoubled the coin balance's arithmetic, stopping at its largest value
//   SceneSingleton, PersistentSceneSingleton  one instance per scene, or kept across loads
//   ReferenceManager, CarComponents  the shared scene references and what a vehicle carries
//                                  (with AccidentCar, DumpAsphaltLevel, PassengerComponents,
//                                  PrizeComponents)
//   SplashToMainMenu, GameFlow     the boot scene's loading screens and the flow choice
//   GameManager, LevelControl      building the level the store names and spawning its vehicle
//   LevelProgress, LevelRun        stars per level, the furthest level reached, and the run
//                                  being played (its start, knock-overs, set-backs, restarts)
//   StarRow                        a row of star images lit for the stars earned
//   SoundManager                   the game's sounds (the settings page is the HUD's)
//   LaunchSettings                 what the program's command line asks of the game
//   MissionContext, Hud            what a level hands its script, its tools and its vehicles'
//                                  trigger dispatchers once the player's vehicle exists (the
//                                  player, the cameras, the driving canvas, the objective
//                                  banner, the tool controls, the level, the HUD's operations)
//   Tool, ToolInputs, ToolControls the tool seam: a work tool, the tool-input record on its
//                                  vehicle (fed by its own on-screen controls, ToolBindings'
//                                  keys and pads, and so the autopilot) and the root of its
//                                  controls' UI template; vehicles/vehicles.h says how to add a
//                                  tool, step by step, the tow truck as the worked example
//   AimGuide                       while a tool aims: the camera beside the tool and its target,
//                                  the controls' hint on the install's first aim, and the
//                                  ray's end read as short, long, left, right or on target
//
// core/ includes no other game folder (the build checks it); the HUD is reached through Hud.

#include "core/aim_guide.h"
#include "core/car_components.h"
#include "core/coin_balance.h"
#include "core/game_flow.h"
#include "core/game_manager.h"
#include "core/hud.h"
#include "core/launch_settings.h"
#include "core/level_control.h"
#include "core/level_enums.h"
#include "core/level_progress.h"
#include "core/mission_context.h"
#include "core/prefs_manager.h"
#include "core/reference_manager.h"
#include "core/scene_singleton.h"
#include "core/sound_manager.h"
#include "core/splash_to_main_menu.h"
#include "core/star_row.h"
#include "core/static_variables.h"
#include "core/tool.h"
#include "core/tool_controls.h"
#include "core/tool_inputs.h"
