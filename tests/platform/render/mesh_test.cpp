/*
 * Checks generated meshes against counts and sizes worked out by hand. One parameterised test runs
 * the same checks on a box, cylinder, sphere, capsule and plane, with each case supplying a
 * function that builds its mesh. Separate tests cover arguments that have to be clamped and the
 * radius derived from the bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/mesh.h"

namespace rc {
namespace {

struct PrimitiveCase {
  std::string name;
  // Held as a function so that the mesh is built while the test runs, not when the cases are
  // registered.
  std::function<MeshData()> make;
  std::size_t vertices;
  std::size_t triangles;
  Bounds bounds;
};

class RenderPrimitive : public ::testing::TestWithParam<PrimitiveCase> {};

// Every primitive: the counts its parameters imply, the bounds its sizes
// imply, unit normals, and faces wound so their front points the way the
// vertex normals do (a flipped face would be culled away and vanish).
TEST_P(RenderPrimitive, CountsBoundsNormalsAndWinding) {
  const PrimitiveCase& c = GetParam();
  const MeshData m = c.make();
  EXPECT_EQ(m.vertexCount(), c.vertices);
  EXPECT_EQ(m.triangleCount(), c.triangles);
  // These sizes are asserted because the winding loop below reads normals with the same indices as
  // positions.
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  const Bounds b = m.bounds();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.min[i], c.bounds.min[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(b.max[i], c.bounds.max[i], 1e-4f) << "axis " << i;
  }
  for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  // Stops at the first bad index, since the loop below would otherwise read past the arrays.
  for (std::uint32_t idx : m.indices) ASSERT_LT(idx, m.vertexCount());
  int wrong = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], bb = m.positions[m.indices[t + 1]],
                    cc = m.positions[m.indices[t + 2]];
    // The cross product points out of the triangle's counter-clockwise side, and its length is
    // twice the triangle's area.
    const glm::vec3 face = glm::cross(bb - a, cc - a);
    // A collapsed triangle has no facing, and its zero dot product would be counted as wrong.
    if (glm::length(face) < 1e-9f) continue;  // pole triangles of a UV sphere collapse
    // The sum of the corner normals is left unnormalised because only the sign of the dot product
    // matters.
    const glm::vec3 n =
        m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    if (glm::dot(face, n) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "triangles facing against their normals";
}

// Faces of a box cannot share corners because their normals differ, giving 6 x 4 = 24 vertices and
// 6 x 2 = 12 triangles. The sphere's 12 x 8 x 2 triangles include the collapsed ones at its poles.
// The capsule's height of 3 includes its round ends, so it reaches 1.5 up and down like the
// cylinder.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RenderPrimitive,
    ::testing::Values(PrimitiveCase{"box",
                                    [] {
                                      return makeBox({2, 4, 6});
                                    },
                                    24,
                                    12,
                                    {{-1, -2, -3}, {1, 2, 3}}},
                      // side: 2 rows of 17; caps: centre + 17 each
                      PrimitiveCase{"cylinder",
                                    [] { return makeCylinder(0.5f, 3.0f, 16); },
                                    34 + 36,
                                    32 + 32,
                                    {{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}}},
                      PrimitiveCase{"sphere",
                                    [] { return makeSphere(2.0f, 12, 8); },
                                    13 * 9,
                                    12 * 8 * 2,
                                    {{-2, -2, -2}, {2, 2, 2}}},
                      // two caps of (rings+1) x (segments+1) and a side of 2 x (segments+1)
                      PrimitiveCase{"capsule",
                                    [] { return makeCapsule(0.5f, 3.0f, 8, 4); },
                                    45 * 2 + 18,
                                    8 * 4 * 2 * 2 + 16,
                                    {{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}}},
                      PrimitiveCase{"plane",
                                    [] { return makePlane(10, 4, 5, 2); },
                                    6 * 3,
                                    5 * 2 * 2,
                                    {{-5, 0, -2}, {5, 0, 2}}}),
    [](const auto& info) { return info.param.name; });

TEST(RenderMesh, CapsuleShorterThanItsWidthBecomesASphere) {
  // A height of 0.5 is less than the two radii together, so the caps alone set the extent: y
  // reaches 1 and -1, not 0.25 and -0.25.
  const Bounds b = makeCapsule(1.0f, 0.5f, 8, 4).bounds();
  EXPECT_NEAR(b.max.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.min.y, -1.0f, 1e-4f);
}

TEST(RenderMesh, SegmentCountsBelowTheMinimumAreRaised) {
  EXPECT_EQ(makeCylinder(1, 1, 1).triangleCount(), makeCylinder(1, 1, 3).triangleCount());
  // Zero and negative divisions both become 1, leaving a single cell of two triangles.
  EXPECT_EQ(makePlane(1, 1, 0, -4).triangleCount(), 2u);
}

TEST(RenderMesh, BoundsSphereHoldsTheBox) {
  // Half extents of 1 put the corners sqrt(1 + 1 + 1), about 1.732, from the centre. A mesh
  // without vertices must report radius 0.
  const Bounds b = makeBox({2, 2, 2}).bounds();
  EXPECT_NEAR(b.radius(), std::sqrt(3.0f), 1e-5f);
  EXPECT_EQ(MeshData{}.bounds().radius(), 0.0f);
}

}  // namespace
}  // namespace rc
