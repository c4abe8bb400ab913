#pragma once
// missions/: where driving becomes mission progress. MissionCollider on the
// player's vehicle turns entries into tagged volumes ("Checkpoint", "Coin",
// "MissionComplete" ...) into vehicle effects and static mission events;
// CoinComponents animates a collected coin away; PickupAnimation gives
// pickups their idle spin, bob and pulse; PlayArea brings a vehicle that got
// off the road, fell or rolled over back to where it last was on course.

#include "missions/coin_components.h"
#include "missions/mission_collider.h"
#include "missions/pickup_animation.h"
#include "missions/play_area.h"
