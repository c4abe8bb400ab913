#pragma once
// What the aim's left-right does to a work rig that turns on its base (the tow
// truck's boom, the crane's upper body): it turns the part about its own up axis,
// clockwise seen from above for aim to the right, at a speed in degrees per second
// at full aim.

#include "core/tool_inputs.h"
#include "platform/object/transform.h"
#include "platform/time/clock.h"

namespace roadcrew {

/// Turns `part` by this frame's share of the aim's left-right at `degreesPerSecond`, and
/// returns the input it read (0 without inputs).
inline float TurnByAim(rc::Transform& part, const ToolInputs* inputs, float degreesPerSecond) {
  const float input = inputs ? inputs->aim.x : 0.0f;
  part.Rotate(glm::vec3(0.0f, -input * degreesPerSecond * rc::Time::deltaTime(), 0.0f));
  return input;
}

}  // namespace roadcrew
