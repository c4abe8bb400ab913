#pragma once
// Lines in the world: two-point rays and polylines (curves sampled into
// points), drawn as flat ribbons of a width in metres that turn to face the
// camera. The ribbon geometry is built on the CPU each frame per camera.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/types.h"

namespace rc {

/// A vertex of unlit, coloured geometry: lines, particles, 3D text.
struct ColorVertex {
  glm::vec3 position;  ///< metres, world space
  glm::vec2 uv;
  gfx::Color color;  ///< sRGB, straight alpha
};

struct Line {
  std::vector<glm::vec3> points;  ///< world space, metres; two or more to be drawn
  float width = 0.05f;            ///< metres
  gfx::Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool visible = true;
  std::uint32_t layer = 1;  ///< layer bit for camera culling masks
};

/// Appends the ribbon of `line` seen from `eye` as two vertices per point and
/// two triangles per segment. Corners use the averaged direction of the two
/// segments so a bending curve has no gaps.
void appendRibbon(const Line& line, glm::vec3 eye, std::vector<ColorVertex>& vertices,
                  std::vector<std::uint32_t>& indices);

/// Points on the quadratic Bezier p0-p1-p2: `count` points at t = k / count,
/// k = 0..count-1, so the last point stops short of p2 by one step.
std::vector<glm::vec3> sampleQuadraticBezier(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, int count);

/// `count` points on the cubic Bezier p0..p3, both ends included.
std::vector<glm::vec3> sampleCubicBezier(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
                                         int count);

}  // namespace rc
