#pragma once
// traffic/: the living street around a mission, and what happens when a vehicle meets it.
// SignalController cycles a junction's lamps with their countdown; traffic cars follow
// waypoint paths (the platform's PathFollower), wait at the signal's check volumes on green
// and stop for good when the player touches them (TrafficCarCollider), spin their wheels
// (RotateTyres) and keep their distance in a queue (TrafficSpacing beside TrafficController);
// CrossingRoadController walks a group, a cart or an animal across at red and fails the
// mission when the player runs into it (WalkWithFollower keeps the group's stride in step).
// Pedestrians fall as ragdolls when struck (Ragdoll), RagdollRemover strips or retunes a
// character's ragdoll parts, and PoleFall knocks over the poles and cones a body drives into.

#include "traffic/crossing_road_controller.h"
#include "traffic/pole_fall.h"
#include "traffic/ragdoll.h"
#include "traffic/ragdoll_remover.h"
#include "traffic/rotate_tyres.h"
#include "traffic/signal_controller.h"
#include "traffic/traffic_car_collider.h"
#include "traffic/traffic_controller.h"
#include "traffic/traffic_spacing.h"
#include "traffic/walk_with_follower.h"
