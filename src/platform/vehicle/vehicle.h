#pragma once
// platform/vehicle: what drives and follows. VehicleController (vehicle_controller.h) drives a
// raycast vehicle on an object's Rigidbody from driver inputs, with the active player vehicle
// registry and the engine sound; the on-screen controls and the global mobile control mode
// (mobile_controls.h); DrivingCamera (driving_camera.h), the smooth follow camera, and
// ChaseView (chase_view.h), how an object wants that camera to frame it;
// SmoothFollow (smooth_follow.h), a camera behind any target with distance, height and damping;
// LookAtConstraint (look_at_constraint.h); PathFollower (path_follower.h) through waypoints;
// and SplineFollower with its Catmull-Rom curve (spline.h) for trains and their wagons.

#include "platform/vehicle/chase_view.h"
#include "platform/vehicle/driving_camera.h"
#include "platform/vehicle/look_at_constraint.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/path_follower.h"
#include "platform/vehicle/smooth_follow.h"
#include "platform/vehicle/spline.h"
#include "platform/vehicle/vehicle_controller.h"
