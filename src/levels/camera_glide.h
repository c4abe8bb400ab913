#pragma once
// The cut-scene camera glide: the cut-scene camera takes the driving camera's
// pose, the driving camera goes off, and over `seconds` of scaled time the
// cut-scene camera moves to a marker (position by linear blend, rotation by
// normalised linear blend), one step per frame at the end of the frame.

#include "platform/object/objects.h"
#include "platform/time/sequence.h"

namespace roadcrew {

/// Ends at once when a camera or the marker is missing.
rc::Sequence GlideCamera(rc::Ref<rc::GameObject> driveCamera,
                         rc::Ref<rc::GameObject> cutsceneCamera, rc::Ref<rc::GameObject> target,
                         float seconds = 1.0f);

}  // namespace roadcrew
