#pragma once
// A road segment: a scene object tagged "AsphaltRoad" whose local height under its level's
// road parent tells how far the road is built there.
//   at or below kLaidHeight     not yet laid: the dumper's asphalt raises it (Raise)
//   above kLaidHeight           laid, a fresh layer standing proud of the ground
//   above kPressedHeight        the roller presses it down (Press) ...
//   at or below kPressedHeight  ... until it lies flat, and is left alone from then on
// A segment starts below the ground (kHiddenHeight in the generated levels), or laid for a
// level that only presses it. The road parent is squashed in height (content sets its scale)
// so these local heights make centimetres of asphalt in the world.

#include "platform/object/objects.h"

namespace roadcrew::road_segment {

inline constexpr const char* kTag = "AsphaltRoad";
inline constexpr float kLaidHeight = -22.92f;
inline constexpr float kPressedHeight = -23.865f;
inline constexpr float kRiseSpeed = 0.6f;   ///< local units per second under the asphalt
inline constexpr float kPressSpeed = 0.5f;  ///< local units per second under the roller

/// Whether `object` is a road segment (by its tag).
bool Is(const rc::GameObject& object);
/// Still to be laid: at or below the laid height.
bool Unlaid(const rc::GameObject& segment);
/// Pressed flat: at or below the pressed height.
bool Pressed(const rc::GameObject& segment);

/// Raises an unlaid segment by kRiseSpeed x `dt` (x and z kept); returns whether it was
/// raised. A laid segment is left alone.
bool Raise(rc::GameObject& segment, float dt);
/// Lowers a segment above the pressed height by kPressSpeed x `dt`; returns whether it was
/// lowered. A pressed segment is left alone.
bool Press(rc::GameObject& segment, float dt);

}  // namespace roadcrew::road_segment
