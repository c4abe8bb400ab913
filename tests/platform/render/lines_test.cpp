/*
 * Checks the geometry that appendRibbon and the two Bezier samplers produce, without drawing it.
 * The ribbon tests pass a line and an eye position, then inspect the vertices and indices appended
 * to two initially empty lists. The curve tests compare sampled points with values worked out from
 * the Bezier formulas.
 */
#include <gtest/gtest.h>

#include "platform/render/lines.h"

namespace rc {
namespace {

TEST(RenderLines, TwoPointRibbonIsAQuadOfTheWidthFacingTheEye) {
  // A ribbon takes two vertices per point and six indices per segment, so two points give 4 and 6.
  Line line;
  line.points = {{0, 0, 0}, {10, 0, 0}};
  line.width = 0.5f;
  line.color = {1, 0, 0, 1};
  std::vector<ColorVertex> v;
  std::vector<std::uint32_t> idx;
  appendRibbon(line, {5, 0, 10}, v, idx);
  ASSERT_EQ(v.size(), 4u);
  ASSERT_EQ(idx.size(), 6u);
  // Seen from +Z the ribbon spreads along Y, half the width each side.
  EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), 0.5f, 1e-5f);
  EXPECT_NEAR(v[0].position.z, 0.0f, 1e-5f);
  // The quad's normal must lie along Z, towards or away from the eye; abs() leaves the winding
  // open.
  const glm::vec3 normal = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
  EXPECT_NEAR(std::abs(glm::normalize(normal).z), 1.0f, 1e-5f);
  EXPECT_EQ(v[3].color, line.color);
}

TEST(RenderLines, PolylineCornersUseTheAveragedDirection) {
  Line line;
  line.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  line.width = 0.2f;
  std::vector<ColorVertex> v;
  std::vector<std::uint32_t> idx;
  appendRibbon(line, {0.5f, 0.5f, 10}, v, idx);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(idx.size(), 12u);
  // At the bend the ribbon's cross-section lies on the 45-degree diagonal.
  const glm::vec3 across = glm::normalize(v[2].position - v[3].position);
  EXPECT_NEAR(std::abs(across.x), std::abs(across.y), 1e-4f);
}

// One point has no direction to build a ribbon along, so both lists must stay empty.
TEST(RenderLines, FewerThanTwoPointsDrawNothing) {
  Line line;
  line.points = {{1, 2, 3}};
  std::vector<ColorVertex> v;
  std::vector<std::uint32_t> idx;
  appendRibbon(line, {0, 0, 0}, v, idx);
  EXPECT_TRUE(v.empty());
  EXPECT_TRUE(idx.empty());
}

TEST(RenderLines, LookingAlongTheLineStillGivesAFiniteRibbon) {
  Line line;
  // The line runs straight away from the eye, so the cross product of its direction and the view
  // direction is zero. Normalising that would give NaN, hence the check for finite positions.
  line.points = {{0, 0, -1}, {0, 0, -5}};
  std::vector<ColorVertex> v;
  std::vector<std::uint32_t> idx;
  appendRibbon(line, {0, 0, 0}, v, idx);
  for (const ColorVertex& c : v)
    EXPECT_TRUE(std::isfinite(c.position.x) && std::isfinite(c.position.y));
}

TEST(RenderLines, QuadraticBezierStopsOneStepShortOfTheEnd) {
  // Four steps sample t = 0, 0.25, 0.5 and 0.75, so the last x is 0.375 + 1.125 = 1.5, short of
  // the end at 2.
  const auto pts = sampleQuadraticBezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 4);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[0], glm::vec3(0, 0, 0));
  // t = 0.5: 0.25 * P0 + 0.5 * P1 + 0.25 * P2
  EXPECT_NEAR(pts[2].x, 1.0f, 1e-6f);
  EXPECT_NEAR(pts[2].y, 1.0f, 1e-6f);
  EXPECT_LT(pts[3].x, 2.0f);
  EXPECT_TRUE(sampleQuadraticBezier({}, {}, {}, 0).empty());
}

TEST(RenderLines, CubicBezierIncludesBothEnds) {
  // Five points put t at 0, 0.25, 0.5, 0.75 and 1, so both end points are sampled.
  const auto pts = sampleCubicBezier({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, 5);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(pts.front(), glm::vec3(0, 0, 0));
  EXPECT_NEAR(glm::length(pts.back() - glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace rc
