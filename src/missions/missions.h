#pragma once
// missions/: where driving becomes mission progress. MissionCollider on the
// player's vehicle looks the tag of every volume it enters up in the
// trigger-tag table (TriggerTags) and runs what the tag's owner registered:
// the vehicle's stop, the volume retiring, the static mission event. The tags
// of the mission itself live here, a file each ("MissionComplete" and
// "MissionFail", "Checkpoint", "Coin", and until the town's traffic has its
// folder "NPCRagdoll" and "MovableProp"); a feature registers its own tags in
// a file of its own beside it (see trigger_tags.h). CoinComponents animates a
// collected coin away; PickupAnimation gives pickups their idle spin, bob and
// pulse; PlayArea brings a vehicle that got off the road, fell or rolled
// over back to where it last was on course. MissionGoals reads the next place
// the player is sent to from the level's goal volumes (a tag's goal step).

#include "missions/coin_components.h"
#include "missions/mission_collider.h"
#include "missions/mission_goals.h"
#include "missions/pickup_animation.h"
#include "missions/play_area.h"
#include "missions/trigger_tags.h"
