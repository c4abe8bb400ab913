#pragma once
// The swing of the driving camera to the front view a road machine is watched
// from while it works: over two seconds of scaled time, each frame, the
// camera's orbit angle and orbit pitch close the share t / 2 s of what is left
// toward 148° and -15° (so the swing eases in), then they are set to exactly
// those values. The same swing back to 0° and 0° puts the camera behind the
// machine again once its work is done.

#include "platform/object/objects.h"
#include "platform/time/sequence.h"

namespace roadcrew {

struct FrontView {
  static constexpr float kOrbitAngle = 148.0f;  ///< degrees around the vehicle
  static constexpr float kOrbitPitch = -15.0f;  ///< degrees swung down around it
  static constexpr float kSeconds = 2.0f;
};

/// Does nothing when `driveCamera` carries no DrivingCamera; stops blending (and leaves
/// the angles where they are) if the camera goes.
rc::Sequence SwingToFrontView(rc::Ref<rc::GameObject> driveCamera);
/// The same swing to the chase view behind the vehicle.
rc::Sequence SwingToChaseView(rc::Ref<rc::GameObject> driveCamera);

}  // namespace roadcrew
