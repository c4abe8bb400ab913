/*
 * Checks how planOverlay turns a batch of 2D quads and triangles into GPU vertices and draws. A
 * batch records vertices, indices and commands in submission order; planning writes one vertex per
 * index and merges neighbouring commands that share a texture. The tests read the two output
 * lists, so no drawing takes place.
 */
#include <gtest/gtest.h>

#include "platform/render/overlay.h"

namespace rc {
namespace {

// Ids made from different numbers count as different textures; the second value is the same for
// all.
TextureId tex(std::uint32_t i) {
  return TextureId{i, 1};
}

TEST(RenderOverlay, QuadsSharingAnAtlasBecomeOneDrawWhateverTheirClip) {
  OverlayBatch batch;
  for (int i = 0; i < 50; ++i) {
    // Odd quads are clipped and even ones are not. The clip travels in the vertices, so it does
    // not split the draw. Each quad takes six vertices, so vertex 6 is the first of the second
    // quad.
    const RectF clip = i % 2 ? RectF{0, 0, 100, 100} : kNoClip;
    batch.addQuad({i * 10.0f, 0, 8, 8}, {1, 1, 1, 1}, tex(1), {0, 0, 1, 1}, clip);
  }
  std::vector<OverlayGpuVertex> vertices;
  std::vector<OverlayDraw> draws;
  planOverlay(batch, vertices, draws);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].indexCount, 300u);
  EXPECT_EQ(vertices.size(), 300u);
  EXPECT_EQ(vertices[6].clip, glm::vec4(0, 0, 100, 100)) << "second quad carries its clip";
}

struct Submission {
  std::vector<std::uint32_t> textures;  // one quad per entry
  std::size_t draws;
};

class RenderOverlayDraws : public ::testing::TestWithParam<Submission> {};

// Submission order is kept, so only neighbours with the same texture merge.
TEST_P(RenderOverlayDraws, CountFollowsTextureChanges) {
  OverlayBatch batch;
  for (std::uint32_t t : GetParam().textures) batch.addQuad({0, 0, 1, 1}, {1, 1, 1, 1}, tex(t));
  std::vector<OverlayGpuVertex> vertices;
  std::vector<OverlayDraw> draws;
  planOverlay(batch, vertices, draws);
  EXPECT_EQ(draws.size(), GetParam().draws);
}

// Textures 1, 2, 1 need three draws: joining the two outer quads would move one of them across the
// middle one.
INSTANTIATE_TEST_SUITE_P(Cases, RenderOverlayDraws,
                         ::testing::Values(Submission{{}, 0}, Submission{{1}, 1},
                                           Submission{{1, 1, 1}, 1}, Submission{{1, 2, 1}, 3},
                                           Submission{{1, 1, 2, 2, 3}, 3},
                                           Submission{{0, 0, 5}, 2}));

TEST(RenderOverlay, TrianglesKeepSubmissionOrderBetweenQuads) {
  OverlayBatch batch;
  batch.addQuad({0, 0, 10, 10}, {1, 0, 0, 1});
  const OverlayVertex fan[] = {{{0, 0}, {0, 0}, {0, 1, 0, 1}},
                               {{5, 0}, {0, 0}, {0, 1, 0, 1}},
                               {{0, 5}, {0, 0}, {0, 1, 0, 1}}};
  const std::uint32_t idx[] = {0, 1, 2};
  // These indices count from the start of the passed vertices, while the batch already holds the
  // quad's. They must be shifted on the way in, or vertex 6 would come out red instead of green.
  batch.addTriangles(fan, idx);
  batch.addQuad({0, 0, 10, 10}, {0, 0, 1, 1});
  std::vector<OverlayGpuVertex> vertices;
  std::vector<OverlayDraw> draws;
  planOverlay(batch, vertices, draws);
  // The quads take 6 vertices each and the triangle 3, so the colours change at vertices 6 and 9.
  ASSERT_EQ(vertices.size(), 15u);
  EXPECT_EQ(vertices[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(vertices[6].color, Color(0, 1, 0, 1));
  EXPECT_EQ(vertices[9].color, Color(0, 0, 1, 1));
  EXPECT_EQ(draws.size(), 1u);
}

TEST(RenderOverlay, CommandsReachingPastTheListsAreSkipped) {
  OverlayBatch batch;
  batch.addQuad({0, 0, 1, 1}, {1, 1, 1, 1});
  batch.commands.push_back({TextureId{}, kNoClip, 0, 600});  // more indices than exist
  batch.indices.push_back(99);                               // a vertex that does not exist
  // Index position 6 exists, but it names vertex 99 of a batch with only four. Both bad commands
  // are dropped whole, leaving just the quad's six vertices.
  batch.commands.push_back({TextureId{}, kNoClip, 6, 1});
  std::vector<OverlayGpuVertex> vertices;
  std::vector<OverlayDraw> draws;
  planOverlay(batch, vertices, draws);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].indexCount, 6u);
  EXPECT_EQ(vertices.size(), 6u);
}

TEST(RenderOverlay, ClearEmptiesTheBatch) {
  OverlayBatch batch;
  batch.addQuad({0, 0, 1, 1}, {1, 1, 1, 1});
  batch.clear();
  EXPECT_TRUE(batch.empty());
  EXPECT_TRUE(batch.vertices.empty());
}

}  // namespace
}  // namespace rc
