/*
 * Feeds OBJ text to the parser and checks the mesh or the error that comes back. Most cases pass
 * the text straight to parseObj with a file name that serves only to label errors; one writes a
 * real file and goes through loadObj. Both return either a mesh or an error string, so each test
 * first asserts which of the two it got before reading it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/obj_loader.h"

namespace rc {
namespace {

TEST(RenderObj, ReadsPositionsNormalsUvsAndFansPolygons) {
  const char* text =
      "# a unit quad and a triangle\n"
      "o thing\n"
      "v 0 0 0\nv 1 0 0\nv 1 0 1\r\nv 0 0 1\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 1 0\n"
      "usemtl grey\n"
      "f 1/1/1 4/4/1 3/3/1 2/2/1\n"
      "f -4//1 -1//1 -2//1\n";
  auto mesh = parseObj(text, "quad.obj");
  ASSERT_TRUE(mesh) << mesh.error();
  // The four-cornered face is fanned into 2 triangles and the three-cornered one adds 1. Negative
  // indices count back from the last position read, so with four positions -4 is the first and -1
  // the fourth.
  EXPECT_EQ(mesh->triangleCount(), 3u);
  // The quad's corners are shared between its two triangles; the last face's
  // corners differ (no uv) and so are new vertices.
  EXPECT_EQ(mesh->vertexCount(), 4u + 3u);
  // Vertices are numbered in the order the faces first use them. The third corner of the first
  // face is 3/3/1, so vertex 2 carries the third vt, (1, 1).
  EXPECT_EQ(mesh->uvs[2], glm::vec2(1, 1));
  for (const glm::vec3& n : mesh->normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  EXPECT_EQ(mesh->bounds().max, glm::vec3(1, 0, 1));
}

TEST(RenderObj, FaceWithoutNormalsGetsOneFromItsWinding) {
  auto mesh = parseObj("v 0 0 0\nv 0 0 1\nv 1 0 0\nf 1 2 3\n", "tri.obj");
  ASSERT_TRUE(mesh) << mesh.error();
  // The edges from the first corner are (0,0,1) and (1,0,0), and their cross product is (0,1,0).
  // Swapping two corners would turn the normal downwards.
  for (const glm::vec3& n : mesh->normals) {
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
  }
}

// Vertex colours tint one mesh in several colours (a livery on one body), so it
// still draws in one batch; a corner keeps the colour of its position.
TEST(RenderObj, ReadsVertexColoursPerPosition) {
  const char* text =
      "v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 1 1 0 0 0 1\nv 0 1 0\n"
      "f 1 2 3\nf 1 3 4\n";
  auto mesh = parseObj(text, "livery.obj");
  ASSERT_TRUE(mesh) << mesh.error();
  ASSERT_EQ(mesh->colors.size(), mesh->vertexCount());
  for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
    const glm::vec3 p = mesh->positions[i];
    // Vertices are looked up by position, so the check does not depend on how the parser numbers
    // them. The fourth position has no colour in the text and is expected to come out white,
    // because its neighbours do have one.
    const glm::vec4 expected = p == glm::vec3(0, 0, 0)   ? glm::vec4(1, 0, 0, 1)
                               : p == glm::vec3(1, 0, 0) ? glm::vec4(0, 1, 0, 1)
                               : p == glm::vec3(1, 1, 0) ? glm::vec4(0, 0, 1, 1)
                                                         : glm::vec4(1, 1, 1, 1);
    EXPECT_EQ(mesh->colors[i], expected) << "vertex at " << p.x << "," << p.y;
  }
  auto plain = parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "plain.obj");
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_TRUE(plain->colors.empty()) << "no colours given, none made up";
}

struct BadObj {
  const char* text;
  const char* error;
};

class RenderObjErrors : public ::testing::TestWithParam<BadObj> {};

TEST_P(RenderObjErrors, NameFileLineAndReason) {
  auto mesh = parseObj(GetParam().text, "props/crate.obj");
  ASSERT_FALSE(mesh);
  EXPECT_EQ(mesh.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, RenderObjErrors,
    ::testing::Values(
        BadObj{"v 0 0 0\nv 1 x 0\n", "props/crate.obj:2: vertex position has a bad number 'x'"},
        BadObj{"v 0 0\n", "props/crate.obj:1: vertex position needs 3 numbers, found 2"},
        BadObj{"v 0 0 0 1 red 0\n", "props/crate.obj:1: vertex colour has a bad number 'red'"},
        BadObj{"v 0 0 0\nv 1 0 0\n\nf 1 2\n",
               "props/crate.obj:4: a face needs at least 3 corners, found 2"},
        BadObj{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n",
               "props/crate.obj:4: position index 4 is out of range (there are 3)"},
        BadObj{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 -4\n",
               "props/crate.obj:4: position index -4 is out of range (there are 3)"},
        BadObj{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/1 2/1 3/1\n",
               "props/crate.obj:4: texture coordinate index 1 is out of range (there are 0)"},
        BadObj{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 0\n", "props/crate.obj:4: bad position index '0'"},
        BadObj{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 three\n",
               "props/crate.obj:4: bad position index 'three'"},
        BadObj{"# only a comment\nv 1 2 3\n", "props/crate.obj: no faces found"}));

TEST(RenderObj, LoadsAFileAndReportsAMissingOne) {
  const auto path = std::filesystem::temp_directory_path() / "rc_render_obj_test.obj";
  // The stream is a temporary that is destroyed at the end of this statement, so the text is
  // flushed and the file closed before loadObj opens it.
  std::ofstream(path) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  auto mesh = loadObj(path.string());
  ASSERT_TRUE(mesh) << mesh.error();
  EXPECT_EQ(mesh->triangleCount(), 1u);
  std::filesystem::remove(path);

  auto missing = loadObj("no/such/file.obj");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "no/such/file.obj: cannot open the file");
}

}  // namespace
}  // namespace rc
