/*
 * Polylines become camera-facing ribbons here, and Bezier curves become points for such polylines.
 * For each point appendRibbon takes a direction from tangentAt and crosses it with the direction
 * to the eye to find the sideways offset. It only appends, so many lines can share the same vertex
 * and index buffers.
 */
#include "platform/render/lines.h"

#include <algorithm>

namespace rc {
namespace {

// The threshold avoids dividing by a length near zero, as happens with repeated points.
glm::vec3 safeNormalize(glm::vec3 v, glm::vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

// Direction of travel at point i: along the neighbouring segments.
glm::vec3 tangentAt(const std::vector<glm::vec3>& p, std::size_t i) {
  const std::size_t n = p.size();
  const glm::vec3 in = i > 0 ? p[i] - p[i - 1] : glm::vec3(0.0f);
  const glm::vec3 out = i + 1 < n ? p[i + 1] - p[i] : glm::vec3(0.0f);
  // Each segment is normalized before the sum, so a long one does not outweigh a short one. An end
  // point uses its single segment, and a line folding straight back cancels to zero and falls back
  // to +x.
  return safeNormalize(safeNormalize(in, glm::vec3(0.0f)) + safeNormalize(out, glm::vec3(0.0f)),
                       glm::vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace

void appendRibbon(const Line& line, glm::vec3 eye, std::vector<ColorVertex>& vertices,
                  std::vector<std::uint32_t>& indices) {
  const std::vector<glm::vec3>& p = line.points;
  if (p.size() < 2) return;
  // Indices count from the start of the shared buffer, so they are offset by the vertices already
  // there.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const float half = line.width * 0.5f;
  glm::vec3 lastSide{0.0f, 1.0f, 0.0f};
  for (std::size_t i = 0; i < p.size(); ++i) {
    const glm::vec3 tangent = tangentAt(p, i);
    const glm::vec3 toEye = eye - p[i];
    // Looking straight along the line leaves no face to show; keep the last side.
    lastSide = safeNormalize(glm::cross(tangent, toEye), lastSide);
    const float v = static_cast<float>(i) / static_cast<float>(p.size() - 1);
    vertices.push_back({p[i] + lastSide * half, {v, 0.0f}, line.color});
    vertices.push_back({p[i] - lastSide * half, {v, 1.0f}, line.color});
  }
  for (std::uint32_t s = 0; s + 1 < p.size(); ++s) {
    // With base 10 and s = 1, a is 12 and the triangles are 12, 13, 14 and 14, 13, 15.
    const std::uint32_t a = base + s * 2;
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
}

std::vector<glm::vec3> sampleQuadraticBezier(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, int count) {
  std::vector<glm::vec3> out;
  out.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int k = 0; k < count; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(count);
    const float u = 1.0f - t;
    out.push_back(u * u * p0 + 2.0f * t * u * p1 + t * t * p2);
  }
  return out;
}

std::vector<glm::vec3> sampleCubicBezier(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
                                         int count) {
  std::vector<glm::vec3> out;
  // A single point would make the divisor count - 1 zero, so it is answered with p0; zero or less
  // gives an empty list.
  if (count < 2) return count == 1 ? std::vector<glm::vec3>{p0} : out;
  out.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(count - 1);
    const float u = 1.0f - t;
    out.push_back(u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3);
  }
  return out;
}

}  // namespace rc
