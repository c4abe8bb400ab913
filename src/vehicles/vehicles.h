#pragma once
// vehicles/: what the game adds to the engine's driving, and the work tools.
//   DriveCustomizations_H  freezing, silencing and re-aiming the player's vehicle for mission
//                          code that does not know the vehicle controller
//   DriveButtons           the on-screen driving buttons, which the keyboard can press too
//   ChangeSuspensionOnEnable  stiffens a vehicle's suspension shortly after it is enabled
//   TowTruckController     the tow rig: aiming, the aiming ray and its marker, the pick and
//                          drop sequences (rig_math.h holds its geometry); its pick volume
//                          (accident_car_pick_trigger.cpp) and its autopilot action
//                          (tow_truck_autopilot.cpp)
// The vehicles themselves are content (content/vehicles/, made by tools/content).
//
// Adding a work tool, as files of its own (the tow truck is the example to copy):
//   1. <tool>_controller.{h,cpp}: a component deriving Tool (core/tool.h). In LateUpdate it
//      reads only Inputs() — aim (the joystick axes, also the nozzle's), pickDrop (a press),
//      liftUp / liftDown (held), throttle (the slider, 0..1), handbrake (held) — and shows or
//      hides the widgets of Controls(). OnToolReady() takes what it needs from Context()
//      (the level, the driving canvas, the HUD's operations) instead of any singleton.
//   2. content/ui/tools/<Tool>Controls.json: its on-screen controls, a UI template whose root
//      carries ToolControls naming its joystick, pick/drop button, HeldButtons and throttle
//      slider; the tool's `controls` field names it. The vehicle template carries the
//      tool-input record: in tools/content/vehicles.py, v.tool(rig) instead of v.extra(rig).
//   3. Its trigger tags: a file registering each with TriggerTags (missions/trigger_tags.h).
//   4. Its autopilot actions (hold the lift, set the throttle, aim the nozzle, dump): a file
//      registering each with rc::ScenarioActions (platform/scenario/actions.h); an action
//      works the tool's keys, pads and widgets only, and routes name it like any step.
//   5. Key and pad bindings: none to write; ToolBindings (core/tool_inputs.h) binds every
//      input of the record (I/J/K/L and the right stick aim, E or pad Y picks and drops,
//      T/G or Page Up/Down and the shoulders lift, W/S or the arrows and the triggers move
//      the throttle, Space or pad B is the handbrake).

#include "vehicles/drive_customizations.h"
#include "vehicles/rig_math.h"
#include "vehicles/tow_truck_controller.h"
