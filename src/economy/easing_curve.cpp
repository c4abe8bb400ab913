/*
 * Blends linearly inside the first pair of keys whose end reaches t, so the keys must be sorted by
 * time; times outside them take the nearest end value.
 */
#include "economy/easing_curve.h"

#include <algorithm>

namespace roadcrew {

float EvaluateCurve(const std::vector<glm::vec2>& keys, float t) {
  if (keys.empty()) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    // At t = 0.5 this gives 1 - 0.125 = 0.875.
    return 1.0f - u * u * u;
  }
  if (t <= keys.front().x) return keys.front().y;
  for (size_t i = 1; i < keys.size(); ++i) {
    const glm::vec2 a = keys[i - 1];
    const glm::vec2 b = keys[i];
    if (t > b.x) continue;
    const float span = b.x - a.x;
    return span > 0.0f ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
  }
  return keys.back().y;
}

}  // namespace roadcrew
