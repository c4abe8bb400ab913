#pragma once
// levels/: the level scripts that sit on a level's root beside LevelControl and
// sequence its steps — the tow-truck delivery level with its two vehicle
// hand-overs, the plain tow-truck level, the two-leg parking levels — and the
// pieces they share: handing the player another vehicle (and parking the one
// that waits or is left behind), the one-second camera glide between the
// driving camera and a marker, and the autopilot route each level template
// carries so the game can play it by itself.

#include "levels/accident_car_pick_level.h"
#include "levels/autopilot_route.h"
#include "levels/camera_glide.h"
#include "levels/park_then_complete_level.h"
#include "levels/truck_tow_drop_truck_level.h"
#include "levels/vehicle_handover.h"
