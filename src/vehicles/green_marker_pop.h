#pragma once
// The pop of a green route marker that a road machine passes: the marker
// swells by 0.05 on each axis over half a second, shrinks to nothing in a fifth
// of a second and goes off. Scaled time, one step a frame.

#include "platform/object/objects.h"
#include "platform/time/sequence.h"

namespace roadcrew {

/// Route markers carry this tag.
inline constexpr const char* kGreenMarkerTag = "GreenParticles";

/// Ends where it is if the marker goes.
rc::Sequence TurnOffGreen(rc::Ref<rc::GameObject> marker);

}  // namespace roadcrew
