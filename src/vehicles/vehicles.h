#pragma once
// vehicles/: what the game adds to the engine's driving, and the work tools.
//   DriveCustomizations_H  freezing, silencing and re-aiming the player's vehicle for mission
//                          code that does not know the vehicle controller
//   DriveButtons           the on-screen driving buttons, which the keyboard can press too
//   ChangeSuspensionOnEnable  stiffens a vehicle's suspension shortly after it is enabled
//   TowTruckController     the tow rig: aiming, the aiming ray and its marker, the pick and
//                          drop sequences (rig_math.h holds its geometry, rig_aim.h the
//                          turn by aim and rig_ray.h the aiming ray it shares with the
//                          crane); its pick volume
//                          (accident_car_pick_trigger.cpp) and its autopilot action
//                          (tow_truck_autopilot.cpp)
//   MobileCraneController  the loading crane of the train-and-crane levels: turning, the
//                          telescopic arm, the aiming ray and its marker, the pick onto the
//                          magnet and the drop onto the wagon; what it needs of its level is
//                          a CraneWorkSite; its autopilot action is crane_autopilot.cpp
//   FireTruckController    the fire truck's water nozzle: the mount turns, the nozzle tilts;
//                          WaterJet follows the water's arc to where it lands and carries
//                          the FireTruckWaterTrigger volume there, which sinks and counts
//                          the fires (FireSpot: flames, smoke, flickering glow, steam); its
//                          autopilot action (fire_truck_autopilot.cpp)
//   ForklifterController  the forklift's mast: the fork carriage moves while a lift button
//                          (ForklifterButtons) is held, and reports the pick and the drop;
//                          LifterArm on the forks takes the load; HoldStill keeps a driven
//                          vehicle where it stands while it works
//   TrailerHitch          a tractor unit's semi-trailer once coupled: a body of its own on
//                          its own wheels, held at the kingpin, braking with the truck; the
//                          autopilot backs a truck up to a coupling point (reverse_autopilot.cpp)
//   RoadRollerController  the road roller: its wide front drum turns with the wheel under
//                          it; its start volume swings the camera to the front view
//                          (front_view_swing.h, shared by the road machines); Roller, its
//                          pressing volume, sinks the fresh road segments under the drums
//                          and raises the dust, and pops the green route markers
// The vehicles themselves are content (content/vehicles/, made by tools/content).
//
// Adding a work tool, as files of its own; nothing shared grows. The tow truck is the worked
// example, its file for each step in brackets:
//   1. The tool, a component deriving Tool (core/tool.h) [tow_truck_controller.{h,cpp}]. In
//      LateUpdate it reads only Inputs(): aim (the joystick axes, also a nozzle's), pickDrop
//      (one frame per press), liftUp / liftDown and handbrake (held), throttle (the slider,
//      0..1). It shows and hides the widgets of Controls(). OnToolReady() takes what it needs
//      from Context() (the level and its records such as AccidentCar, the driving canvas, the
//      HUD's operations), never a singleton. Each frame it aims it calls ShowAim (where it
//      aims from, where its ray ends, what it aims at, whether it is on it) and EndAim when
//      it stops: the player gets the side-by-side aiming view, the first-time hint and the
//      reading at the ray's end (core/aim_guide.h).
//   2. Its on-screen controls, a UI template whose root carries ToolControls naming its
//      joystick, pick/drop button, HeldButtons, throttle slider, aiming hint and reading
//      [content/ui/tools/TowTruckControls.json]. The tool's `controls` field names it; Tool
//      makes them, hidden, on the HUD's tool canvas and binds them to the vehicle's record.
//   3. Its part on the vehicle template [content/vehicles/parts/TowRig.json], added in
//      tools/content/vehicles.py with v.tool(part), which also gives the vehicle its
//      ToolInputs record [tow_truck()].
//   4. Its trigger tags, a file registering each with TriggerTags at a free rank
//      (missions/trigger_tags.h) [accident_car_pick_trigger.cpp].
//   5. Its autopilot actions, a file registering each with rc::ScenarioActions
//      (platform/scenario/actions.h) that works the tool's widgets, keys and pads only
//      [tow_truck_autopilot.cpp: tow_aim]; a level's route names them like any step.
//   6. Keys and pads: none to write. ToolBindings (core/tool_inputs.h) binds the whole record
//      (I/J/K/L and the right stick aim, E or pad Y picks and drops, T/G or Page Up/Down and
//      the shoulders lift, W/S or the arrows and the triggers move the throttle, Space or
//      pad B is the handbrake) for the player's vehicle, each only while the tool shows the
//      widget it stands for; a tool on something the player does not drive (a train's
//      engine) takes them with ToolInputs::SetPlayer while it is worked.
//   7. Its level script, a MissionContextUser on the level root listening to the tool's
//      static events [levels/accident_car_pick_level.cpp; truck_tow_drop_truck_level.cpp
//      reads the context 4 s in]; levels/levels.h says more.
//   Tests: the tool on its real template in a small world that hands it a MissionContext
//   [tests/vehicles/tow_truck_rig_test.cpp]; its levels played by the autopilot and by
//   player scripts with the keys and a pad [tests/scenarios/tow_with_the_keys.txt].

#include "vehicles/drive_customizations.h"
#include "vehicles/fire_spot.h"
#include "vehicles/fire_truck_controller.h"
#include "vehicles/fire_truck_water_trigger.h"
#include "vehicles/forklifter_buttons.h"
#include "vehicles/forklifter_controller.h"
#include "vehicles/front_view_swing.h"
#include "vehicles/hold_still.h"
#include "vehicles/lifter_arm.h"
#include "vehicles/mobile_crane_controller.h"
#include "vehicles/rig_aim.h"
#include "vehicles/rig_math.h"
#include "vehicles/rig_ray.h"
#include "vehicles/road_roller_controller.h"
#include "vehicles/roller.h"
#include "vehicles/tow_truck_controller.h"
#include "vehicles/trailer_hitch.h"
#include "vehicles/water_jet.h"
