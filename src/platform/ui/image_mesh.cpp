/*
 * Appends the triangles of simple, sliced and filled images to a mesh, keeping no state between
 * calls. Positions and uvs are cut by the same fractions, so a partial fill crops the picture and
 * does not squeeze it. BuildFilledImage handles the empty and full cases itself and passes the
 * rest to the linear or radial builder. Existing mesh content stays in place, so several graphics
 * can share one mesh.
 */
#include "platform/ui/image_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rc {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point in rect to the same relative place in uv: x = 25 in 0..100 with uv 0.2..0.6 gives
// 0.3. The minimum size avoids division by zero for an empty rectangle.
glm::vec2 UvAt(const UiRect& rect, const UiRect& uv, glm::vec2 p) {
  const glm::vec2 size = glm::max(rect.Size(), glm::vec2(1e-6f));
  return uv.min + (p - rect.min) / size * uv.Size();
}

}  // namespace

void BuildSimpleImage(UiMesh& mesh, const UiRect& rect, const UiRect& uv, glm::vec4 color) {
  mesh.AddQuad(rect, uv, color);
}

UiRect FitAspect(const UiRect& rect, glm::vec2 spriteSize) {
  // Empty sizes have no usable aspect and would divide by zero, so the rectangle comes back
  // unchanged.
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.Width() <= 0 || rect.Height() <= 0)
    return rect;
  const float spriteAspect = spriteSize.x / spriteSize.y;
  const float rectAspect = rect.Width() / rect.Height();
  glm::vec2 size = rect.Size();
  // The wider shape is limited by width, the other by height. A 200x100 sprite in a 100x100
  // rectangle keeps width 100 and gets height 50.
  if (spriteAspect > rectAspect) {
    size.y = size.x / spriteAspect;
  } else {
    size.x = size.y * spriteAspect;
  }
  const glm::vec2 c = rect.Center();
  return {c - size * 0.5f, c + size * 0.5f};
}

void BuildSlicedImage(UiMesh& mesh, const UiRect& rect, const UiRect& uv, glm::vec2 spriteSize,
                      glm::vec4 border, float pixelsPerUnitMultiplier, bool fillCenter,
                      glm::vec4 color) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0) return BuildSimpleImage(mesh, rect, uv, color);
  // A multiplier of zero or less counts as 1.
  const float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
  glm::vec4 b = border / multiplier;  // left, bottom, right, top in canvas units
  // A rectangle narrower than its two borders shows them shrunk in proportion.
  const float sx = b.x + b.z > rect.Width() && b.x + b.z > 0 ? rect.Width() / (b.x + b.z) : 1.0f;
  const float sy = b.y + b.w > rect.Height() && b.y + b.w > 0 ? rect.Height() / (b.y + b.w) : 1.0f;
  // For example, borders of 20 and 40 in a width of 30 give a factor of 0.5, so they become 10 and
  // 20 and the middle column has no width.
  b.x *= sx;
  b.z *= sx;
  b.y *= sy;
  b.w *= sy;
  const float xs[4] = {rect.min.x, rect.min.x + b.x, rect.max.x - b.z, rect.max.x};
  const float ys[4] = {rect.min.y, rect.min.y + b.y, rect.max.y - b.w, rect.max.y};
  // Uses the original border, not the scaled one: a shrunk border still shows all of its pixels. A
  // 16 pixel border on a 64 pixel sprite takes 0.25 of the uv width.
  const glm::vec4 ub = border / glm::vec4(spriteSize, spriteSize);
  const float us[4] = {uv.min.x, uv.min.x + ub.x * uv.Width(), uv.max.x - ub.z * uv.Width(),
                       uv.max.x};
  const float vs[4] = {uv.min.y, uv.min.y + ub.y * uv.Height(), uv.max.y - ub.w * uv.Height(),
                       uv.max.y};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      // Columns or rows without extent, such as those of a zero border, add no quads.
      if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      mesh.AddQuad({{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}},
                   {{us[col], vs[row]}, {us[col + 1], vs[row + 1]}}, color);
    }
  }
}

namespace {

void BuildLinearFill(UiMesh& mesh, const UiRect& rect, const UiRect& uv, const FillSettings& fill,
                     glm::vec4 color) {
  UiRect r = rect, t = uv;
  // Any method other than Horizontal is cut along y, and any origin other than 0 starts at the far
  // side. With amount 0.25 on x 0..200, origin 0 keeps 0..50 and origin 1 keeps 150..200.
  const int axis = fill.method == FillMethod::Horizontal ? 0 : 1;
  const float a = std::clamp(fill.amount, 0.0f, 1.0f);
  if (fill.origin == 0) {
    r.max[axis] = rect.min[axis] + rect.Size()[axis] * a;
    t.max[axis] = uv.min[axis] + uv.Size()[axis] * a;
  } else {
    r.min[axis] = rect.max[axis] - rect.Size()[axis] * a;
    t.min[axis] = uv.max[axis] - uv.Size()[axis] * a;
  }
  mesh.AddQuad(r, t, color);
}

// Follows a ray from the centre and stops at whichever side pair it meets first. In a 100x50
// rectangle, angle 0 gives tx = 50 and a huge ty, so it ends at the middle of the right edge.
glm::vec2 RayToEdge(const UiRect& rect, float angle) {
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  const glm::vec2 half = rect.Size() * 0.5f;
  const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  return rect.Center() + d * std::min(tx, ty);
}

void BuildRadialFill(UiMesh& mesh, const UiRect& rect, const UiRect& uv, const FillSettings& fill,
                     glm::vec4 color) {
  // Origins as angles in local space (y up): bottom, right, top, left.
  static constexpr float kOrigin[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
  const float start = kOrigin[std::clamp(fill.origin, 0, 3)];
  const float sweep = 2.0f * kPi * std::clamp(fill.amount, 0.0f, 1.0f);
  // With y up, clockwise means falling angles. Origin 2 with amount 0.25 runs clockwise from 90
  // degrees to 0, the top right quarter.
  const float dir = fill.clockwise ? -1.0f : 1.0f;
  const float end = start + dir * sweep;

  // The fan's rim: the start and end rays and every corner between them.
  std::vector<float> angles = {start, end};
  const float corner = std::atan2(rect.Height(), rect.Width());
  const float corners[4] = {corner, kPi - corner, -kPi + corner, -corner};
  const float lo = std::min(start, end), hi = std::max(start, end);
  for (float c : corners) {
    // The sweep can leave the -pi..pi range of the corner angles, so each corner is also tried
    // whole turns away. From 180 degrees counterclockwise, the corner at -45 is met at 315.
    for (int k = -2; k <= 2; ++k) {
      const float a = c + 2.0f * kPi * static_cast<float>(k);
      // The margin leaves out a corner that falls on the start or end ray, which would add a
      // triangle without area.
      if (a > lo + 1e-5f && a < hi - 1e-5f) angles.push_back(a);
    }
  }
  // Sorting makes neighbours in the list neighbours on the rim, and gives the triangles the same
  // winding for both directions.
  std::sort(angles.begin(), angles.end());

  const glm::vec2 centre = rect.Center();
  // Indices count from here because the mesh may already hold vertices.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({centre, UvAt(rect, uv, centre), color});
  for (float a : angles) {
    const glm::vec2 p = RayToEdge(rect, a);
    mesh.vertices.push_back({p, UvAt(rect, uv, p), color});
  }
  // The rim points sit at base + 1 onwards, so n angles make n - 1 triangles. The quarter above,
  // on a square, has angles 0, 45 and 90 and makes two.
  for (std::uint32_t i = 1; i < angles.size(); ++i) {
    mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
  }
}

}  // namespace

void BuildFilledImage(UiMesh& mesh, const UiRect& rect, const UiRect& uv, const FillSettings& fill,
                      glm::vec4 color) {
  if (fill.amount <= 0.0f) return;
  // A full fill needs no cut, so one quad replaces the fan.
  if (fill.amount >= 1.0f) return BuildSimpleImage(mesh, rect, uv, color);
  if (fill.method == FillMethod::Radial360) return BuildRadialFill(mesh, rect, uv, fill, color);
  BuildLinearFill(mesh, rect, uv, fill, color);
}

}  // namespace rc
