#pragma once
// levels/: the level scripts that sit on a level's root beside LevelControl and
// sequence its steps — the tow-truck delivery level with its two vehicle
// hand-overs, the plain tow-truck level, the two-leg parking levels, the
// train-and-crane level with its train (TrainManager's throttle, TrainComponents'
// engine sound, the TrainStopTrigger at the stop; its autopilot actions in
// train_autopilot.cpp), the two fire-truck levels (the fire put out, then the
// tow truck or the fire truck itself to the workshop), the forklift levels (the
// box lifted and set down in the green area, or loaded onto a truck-trailer that
// the player then drives to the green area), the road to press (RoadPressLevel:
// the finish shows once the roller has pressed every segment), the trailer levels
// (the truck backed under a parked trailer, coupled in a cut-scene, driven to the
// finish) — and the
// pieces they share: handing the player another vehicle (and parking the one
// that waits or is left behind), the one-second camera glide between the
// driving camera and a marker, and the autopilot route each level template
// carries so the game can play it by itself.
//
// A level script is a MissionContextUser (core/mission_context.h): the level
// hands it the mission context once the player's vehicle exists, and it reads
// the player, the cameras, the canvases and the HUD's operations from there
// (at the time it is meant to, e.g. 4 s in); the HUD's events (Play pressed,
// the mission complete) are HudEvents in core/hud.h. The tags of the levels' own
// volumes are registered here, a file each (*_trigger.cpp), see
// missions/trigger_tags.h. A route's steps are scenario lines, a tool's own
// actions among them (vehicles/vehicles.h).
//
// Adding a level: its template in content/levels/ (the level root with LevelControl, its
// script, its menu camera and its AutopilotRoute; the mission volumes tagged with registered
// tags; the scenery from tools/content/places.py), then its name in GameManager's allLevels
// (content/gameplay/world.json). TownDelivery.json is the worked example; the autopilot test
// plays every level of the list.

#include "levels/accident_car_pick_level.h"
#include "levels/autopilot_route.h"
#include "levels/camera_glide.h"
#include "levels/fire_truck_level.h"
#include "levels/fire_truck_then_tow_level.h"
#include "levels/forklifter_level.h"
#include "levels/forklifter_truck_trailer_level.h"
#include "levels/lay_road_level.h"
#include "levels/park_then_complete_level.h"
#include "levels/road_press_level.h"
#include "levels/trailer_attach_level.h"
#include "levels/train_components.h"
#include "levels/train_manager.h"
#include "levels/train_n_crane_level.h"
#include "levels/train_stop_trigger.h"
#include "levels/truck_tow_drop_truck_level.h"
#include "levels/vehicle_handover.h"
