#pragma once
// The easing curve of a prize wheel's spin: progress (0..1) against normalised time (0..1),
// given in content as keys [time, value] joined by straight lines. With no keys it is a
// cubic ease-out: fast at first, settling gently.

#include <vector>

#include <glm/glm.hpp>

namespace roadcrew {

/// The curve's value at `t` (clamped to the keys' time range).
float EvaluateCurve(const std::vector<glm::vec2>& keys, float t);

}  // namespace roadcrew
