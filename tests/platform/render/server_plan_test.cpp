// The render server on the null backend: what it decides to draw (culling,
// draw distance, batching, sorting, shadow casters, cameras) read from the
// frame plan, with no GPU.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_server.h"

namespace rc {
namespace {

// Gives each test a fresh headless server holding one box mesh, one grey material and one camera.
// A test places instances, changes what it needs, calls render() and then reads the result through
// view(); nothing appears in the plan until render() has run.
class RenderServerPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = RenderServer::headless();
    box_ = server_->createMesh(makeBox());
    grey_ = server_->createMaterial();
    Camera c;
    // At the origin looking down -Z.
    camera_ = server_->createCamera(c);
  }

  // A default-constructed MaterialId is not valid and stands for "no choice", which selects the
  // shared grey. Boxes made without a material therefore share both mesh and material and can fall
  // into one batch.
  InstanceId boxAt(glm::vec3 p, MaterialId material = {}) {
    Instance i{box_, material.valid() ? material : grey_};
    i.transform = glm::translate(glm::mat4(1.0f), p);
    return server_->createInstance(i);
  }

  // Uses EXPECT rather than ASSERT because a failing ASSERT returns without a value, which a
  // function returning a reference cannot do. The result refers into the server's last plan, so
  // take it after the render() it is meant to describe.
  const ViewPlan& view(std::size_t i = 0) {
    EXPECT_GT(server_->lastPlan().viewCount, i);
    return server_->lastPlan().views[i];
  }

  std::unique_ptr<RenderServer> server_;
  MeshId box_;
  MaterialId grey_;
  CameraId camera_;
};

TEST_F(RenderServerPlan, NullBackendAcceptsEverythingAndDrawsNothing) {
  boxAt({0, 0, -5});
  server_->overlay().addQuad({0, 0, 10, 10}, {1, 1, 1, 1});
  server_->render({640, 480});
  EXPECT_STREQ(server_->backendName(), "null");
  // Planning still happens in full: the box counts as visible although the backend issues no draw
  // call for it.
  EXPECT_EQ(server_->stats().drawCalls, 0);
  EXPECT_EQ(server_->stats().instancesVisible, 1);
  EXPECT_TRUE(server_->readPixels().empty());
  std::string error;
  EXPECT_FALSE(server_->saveScreenshot("/tmp/never.png", &error));
  EXPECT_NE(error.find("draws nothing"), std::string::npos) << error;
  EXPECT_TRUE(server_->overlay().empty()) << "the overlay is per frame";
}

struct CullCase {
  const char* name;
  glm::vec3 position;
  int quality;
  bool visible;
};

class RenderServerCulling : public RenderServerPlan,
                            public ::testing::WithParamInterface<CullCase> {};

// With a single instance, exactly one of the two counters must be 1. Checking both catches an
// instance that is dropped without being counted as culled.
TEST_P(RenderServerCulling, FrustumAndDrawDistanceDecide) {
  boxAt(GetParam().position);
  server_->setQuality(GetParam().quality);
  server_->render({640, 480});
  EXPECT_EQ(view().instancesVisible, GetParam().visible ? 1u : 0u);
  EXPECT_EQ(view().instancesCulled, GetParam().visible ? 0u : 1u);
}

// The edge case has its centre at 6.2 m, just past the 6.16 m half-width, yet must stay visible
// because part of the box reaches into view: culling has to test the extent and not the centre.
// The last three cases lie straight ahead, so the sides of the view cannot reject them and
// distance decides. At 200 m the box is dropped at quality 0 and kept at quality 2; at 700 m even
// quality 2 drops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderServerCulling,
    ::testing::Values(CullCase{"ahead", {0, 0, -10}, 2, true},
                      CullCase{"behind", {0, 0, 10}, 2, false},
                      CullCase{"far_left", {-50, 0, -10}, 2, false},
                      CullCase{
                          "edge_overlap", {-6.2f, 0, -10}, 2, true},  // half-width ~6.16 m at 10 m
                      CullCase{"beyond_low_distance", {0, 0, -200}, 0, false},
                      CullCase{"within_high_distance", {0, 0, -200}, 2, true},
                      CullCase{"beyond_high_distance", {0, 0, -700}, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderServerPlan, OrthographicCameraSeesItsBoxOnly) {
  // The camera is edited in place through the returned pointer, and the next render() picks the
  // change up.
  Camera* c = server_->camera(camera_);
  c->projection = Projection::Orthographic;
  // Half the height is 5 m, and 5 * 640 / 480 gives a half-width of 6.67 m. The box at x = 6 is
  // inside that at any depth, while the one at y = 7 is beyond the 5 m limit.
  c->orthographicHeight = 10.0f;  // 5 m above and below the axis; 640x480 makes it 6.67 m across
  boxAt({6.0f, 0, -50});          // inside horizontally, however far (until the draw distance)
  boxAt({0, 7.0f, -5});           // above the top edge
  server_->render({640, 480});
  EXPECT_EQ(view().instancesVisible, 1u);
  EXPECT_EQ(view().instancesCulled, 1u);
}

// Four boxes stand in plain view, each of the first three ruled out for a different reason, so a
// visible count of 1 means that all three rules worked.
TEST_F(RenderServerPlan, HiddenStaleAndMaskedInstancesAreSkipped) {
  const InstanceId hidden = boxAt({0, 0, -5});
  server_->instance(hidden)->visible = false;
  const InstanceId gone = boxAt({0, 0, -6});
  server_->destroyInstance(gone);
  // Looking up a destroyed instance gives null, so a handle kept for long must be checked before
  // it is dereferenced.
  EXPECT_EQ(server_->instance(gone), nullptr);
  const InstanceId layered = boxAt({0, 0, -7});
  server_->instance(layered)->layer = 1u << 4;
  // The mask clears bit 4 alone and leaves every other layer on. The last box, left on its default
  // layer, still passes.
  server_->camera(camera_)->cullingMask = ~(1u << 4);
  boxAt({0, 0, -8});
  server_->render({640, 480});
  EXPECT_EQ(view().instancesVisible, 1u);
}

TEST_F(RenderServerPlan, ThousandsOfBoxesOfManyColoursAreOneInstancedDraw) {
  for (int i = 0; i < 2000; ++i) {
    // Lays out 50 columns from x = -25 to 24 and rows at heights 0 to 9. The integer division i /
    // 500 sets the depth in four steps, from -20 to -23.
    const InstanceId id = boxAt({(i % 50) - 25.0f, (i / 50) % 10 * 1.0f, -20.0f - i / 500});
    // i % 3 / 2.0f gives 0, 0.5 or 1, so three tints are mixed throughout the grid. Tint belongs
    // to the instance and not to the material, which is what lets them all share one batch.
    server_->instance(id)->tint = {i % 3 / 2.0f, 1, 1, 1};
  }
  server_->render({1280, 720});
  ASSERT_EQ(view().opaque.size(), 1u);
  // Compared with the visible count and not with 2000, since boxes outside the view are left out
  // of the batch. The lower bound of 1000 below keeps the test from passing with a nearly empty
  // view.
  EXPECT_EQ(view().opaque[0].count, view().instancesVisible);
  EXPECT_GT(view().instancesVisible, 1000u);
}

// Three combinations appear: three grey boxes, two red boxes and one red ball. The red box and the
// ball share a material, and the grey and red boxes share a mesh, so a difference in either one
// must be enough to split a batch.
TEST_F(RenderServerPlan, BatchesSplitByMeshAndMaterial) {
  const MaterialId red = server_->createMaterial({.baseColor = {1, 0, 0, 1}});
  const MeshId ball = server_->createMesh(makeSphere());
  for (int i = 0; i < 3; ++i) boxAt({i * 1.0f, 0, -10});
  for (int i = 0; i < 2; ++i) boxAt({i * 1.0f, 1, -10}, red);
  server_->createInstance({ball, red, glm::translate(glm::mat4(1.0f), glm::vec3(0, -1, -10))});
  server_->render({640, 480});
  ASSERT_EQ(view().opaque.size(), 3u);
  std::vector<std::uint32_t> counts;
  for (const MeshBatch& b : view().opaque) counts.push_back(b.count);
  // Batches come in drawing order, which depends on distance, so the counts are sorted before they
  // are compared.
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 2, 3}));
  // Each batch's instances are the ones of its key, contiguous in the buffer.
  for (const MeshBatch& b : view().opaque)
    EXPECT_LE(b.first + b.count, server_->lastPlan().instances.size());
}

TEST_F(RenderServerPlan, OpaqueBatchesDrawNearestFirstAndNearToFarWithin) {
  // Three looks created far, middle, near: creation order must not decide.
  const MaterialId far = server_->createMaterial({.baseColor = {0, 0, 1, 1}});
  const MaterialId middle = server_->createMaterial({.baseColor = {0, 1, 0, 1}});
  const MaterialId near = server_->createMaterial({.baseColor = {1, 0, 0, 1}});
  // The colours occupy separate depth ranges: red at 8 m, green at 20 to 30 m and blue at 40 to 45
  // m. The order of the batches is therefore the same whichever of its members a batch is measured
  // by.
  boxAt({0, 0, -40}, far);
  boxAt({1, 0, -30}, middle);
  boxAt({0, 0, -45}, far);
  boxAt({0, 0, -8}, near);
  boxAt({-1, 0, -20}, middle);
  server_->render({640, 480});
  const ViewPlan& v = view();
  ASSERT_EQ(v.opaque.size(), 3u);
  EXPECT_EQ(v.opaque[0].material.baseColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(v.opaque[1].material.baseColor, (Color{0, 1, 0, 1}));
  EXPECT_EQ(v.opaque[2].material.baseColor, (Color{0, 0, 1, 1}));
  EXPECT_LT(v.opaque[0].distance, v.opaque[1].distance);
  EXPECT_LT(v.opaque[1].distance, v.opaque[2].distance);
  // Within the middle batch the box at 20 m comes before the one at 30 m.
  const auto& instances = server_->lastPlan().instances;
  const MeshBatch& m = v.opaque[1];
  ASSERT_EQ(m.count, 2u);
  // Column 3 of the model matrix holds the translation. The camera looks down -Z, so the nearer
  // box has the greater z: -20 against -30.
  EXPECT_GT(instances[m.first].model[3].z, instances[m.first + 1].model[3].z);
}

// Blending mixes a surface with what is already drawn behind it, so transparent instances go back
// to front. The sort order is compared first and the depth only among equals: -15 and -5 at order
// 0, then the one at order 1.
TEST_F(RenderServerPlan, TransparentInstancesDrawFarToNearAfterSortOrder) {
  const MaterialId glass =
      server_->createMaterial({.baseColor = {1, 1, 1, 0.5f}, .blend = BlendMode::Transparent});
  const InstanceId nearer = boxAt({0, 0, -5}, glass);
  const InstanceId farther = boxAt({0, 0, -15}, glass);
  const InstanceId overlay = boxAt({0, 0, -2}, glass);
  server_->instance(overlay)->sortOrder = 1;
  (void)nearer;
  (void)farther;
  server_->render({640, 480});
  const auto& t = view().transparent;
  // The three share mesh and material yet make three batches, because merging them would give up
  // control over their order. Each batch holds one instance, so its first index is enough to find
  // it.
  ASSERT_EQ(t.size(), 3u);
  const auto& inst = server_->lastPlan().instances;
  EXPECT_FLOAT_EQ(inst[t[0].first].model[3].z, -15.0f);
  EXPECT_FLOAT_EQ(inst[t[1].first].model[3].z, -5.0f);
  EXPECT_FLOAT_EQ(inst[t[2].first].model[3].z, -2.0f) << "higher sort order last, though nearest";
  EXPECT_TRUE(view().opaque.empty());
}

TEST_F(RenderServerPlan, OutlinedInstancesAreDrawnApartWithTheirOutline) {
  const InstanceId picked = boxAt({0, 0, -5});
  // The values are the switch, the colour and the width, in that order. Colour and width are
  // expected back unchanged on the batch itself.
  server_->instance(picked)->outline = {true, {0, 1, 0, 1}, 4.0f};
  boxAt({1, 0, -5});
  server_->render({640, 480});
  ASSERT_EQ(view().outlined.size(), 1u);
  EXPECT_EQ(view().outlined[0].outlineWidth, 4.0f);
  EXPECT_EQ(view().outlined[0].outlineColor, Color(0, 1, 0, 1));
  EXPECT_EQ(view().opaque.size(), 1u);
}

TEST_F(RenderServerPlan, ShadowsFollowQualityAndCasterFlags) {
  const InstanceId caster = boxAt({0, 0, -5});
  const InstanceId noCast = boxAt({1, 0, -5});
  server_->instance(noCast)->castShadows = false;
  (void)caster;

  // Quality 0 turns the shadow map off altogether, whatever the casters and the light say.
  server_->setQuality(0);
  server_->render({640, 480});
  EXPECT_FALSE(view().shadow.enabled);

  server_->setQuality(1);
  server_->render({640, 480});
  ASSERT_TRUE(view().shadow.enabled);
  EXPECT_EQ(view().shadow.mapSize, kQualityLevels[1].shadowMapSize);
  // The two lists are added together because it does not matter here whether a caster that has
  // just appeared counts as still or as moving.
  ASSERT_EQ(view().shadow.still.size() + view().shadow.moving.size(), 1u);

  server_->setQuality(2);
  // Quality has just gone up to 2, a level that would allow shadows, so only the disabled light
  // can account for their absence.
  server_->light().enabled = false;
  server_->render({640, 480});
  EXPECT_FALSE(view().shadow.enabled) << "no sun, no shadow map";
}

TEST_F(RenderServerPlan, ShadowMapCoversWhatTheCameraSeesNearby) {
  boxAt({0, 0, -5});
  server_->setQuality(2);
  server_->render({640, 480});
  const glm::mat4 m = view().shadow.lightViewProj;
  // The points lie 5, 30 and 60 m ahead, to the middle and to both sides, so a map fitted only
  // around the one box would fail.
  for (glm::vec3 p : {glm::vec3(0, 0, -5), glm::vec3(-10, 0, -30), glm::vec3(20, 0, -60)}) {
    // The coordinates are compared with the -1 to 1 range without dividing by w, which is right
    // for an orthographic projection, where w stays 1.
    const glm::vec4 c = m * glm::vec4(p, 1.0f);
    EXPECT_LE(std::abs(c.x), 1.0f) << p.x << "," << p.z;
    EXPECT_LE(std::abs(c.y), 1.0f) << p.x << "," << p.z;
    EXPECT_LE(std::abs(c.z), 1.0f) << p.x << "," << p.z;
  }
}

// The map stays where it is while the camera moves a little, so the casters
// that stand still are drawn into it once; the moving one is marked where it
// falls in the map.
TEST_F(RenderServerPlan, ShadowMapStaysPutForSmallCameraMovesAndMarksTheMovingCasters) {
  // A row of ten casters from x = -15 to 12 that never moves again. It is expected to end up in
  // the still map as one batch.
  for (int i = 0; i < 10; ++i) boxAt({i * 3.0f - 15.0f, 0, -20});
  const InstanceId mover = boxAt({0, 0, -10});
  server_->setQuality(1);
  auto frameWithCameraAt = [&](float x, int frame) {
    // A view matrix maps the world into the camera's space, so placing the camera at x means
    // translating the world by -x.
    server_->camera(camera_)->view = glm::translate(glm::mat4(1.0f), glm::vec3(-x, 0, 0));
    // The mover shifts by 0.05 m in every frame, also while the camera rests, so it never stands
    // still long enough to join the still map.
    server_->instance(mover)->transform =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.05f * static_cast<float>(frame), 0, -10));
    server_->render({640, 480});
  };
  // Seventy frames give the row time to settle. The matrix and the key are read only afterwards,
  // because the map is redrawn when the row joins it.
  for (int frame = 0; frame < 70; ++frame) frameWithCameraAt(0.0f, frame);
  const glm::mat4 map = view().shadow.lightViewProj;
  const std::uint64_t key = view().shadow.stillKey;
  ASSERT_EQ(view().shadow.moving.size(), 1u);
  EXPECT_EQ(view().shadow.moving[0].count, 1u);
  ASSERT_EQ(view().shadow.still.size(), 1u);
  EXPECT_EQ(view().shadow.still[0].count, 10u);

  // The camera creeps from 0 to 0.09 m in 0.01 m steps, which must change neither the map's matrix
  // nor its key.
  for (int frame = 70; frame < 80; ++frame) frameWithCameraAt(0.01f * (frame - 70), frame);
  EXPECT_EQ(view().shadow.lightViewProj, map);
  EXPECT_EQ(view().shadow.stillKey, key);
  const glm::vec4 area = view().shadow.movingArea;
  // The last frame was number 79, so the mover stands at x = 0.05 * 79 = 3.95. Multiplying by 0.5
  // and adding 0.5 turns the -1 to 1 range into the 0 to 1 range of movingArea, which holds its
  // lower corner in x and y and its upper corner in z and w.
  const glm::vec2 at = glm::vec2(map * glm::vec4(0.05f * 79.0f, 0.5f, -10.0f, 1.0f)) * 0.5f + 0.5f;
  EXPECT_LT(area.x, at.x);
  EXPECT_LT(area.y, at.y);
  EXPECT_GT(area.z, at.x);
  EXPECT_GT(area.w, at.y);
  EXPECT_LT(area.z - area.x, 0.2f) << "a box covers a small part of the map";

  // A jump to 40 m is too far for the old map to serve, so both the matrix and the key have to
  // change.
  frameWithCameraAt(40.0f, 80);
  EXPECT_NE(view().shadow.lightViewProj, map);
  EXPECT_NE(view().shadow.stillKey, key);
}

// There are three levels, 0 to 2. A value outside them is pulled to the nearest end, so 7 becomes
// 2 and -1 becomes 0.
TEST_F(RenderServerPlan, QualityIsClampedToTheKnownLevels) {
  server_->setQuality(7);
  EXPECT_EQ(server_->quality(), 2);
  server_->setQuality(-1);
  EXPECT_EQ(server_->quality(), 0);
}

TEST_F(RenderServerPlan, CamerasDrawInOrderWithTheirViewports) {
  Camera mini;
  mini.order = -1;
  mini.viewport = {0.75f, 0.75f, 0.25f, 0.25f};
  mini.clear = ClearMode::DepthOnly;
  const CameraId first = server_->createCamera(mini);
  Camera off;
  off.enabled = false;
  server_->createCamera(off);
  (void)first;
  server_->render({800, 600});
  // Three cameras exist, but the disabled one gets no view at all, not even an empty one.
  ASSERT_EQ(server_->lastPlan().viewCount, 2u);
  // Viewports are fractions of the target: 0.75 of 800 is 600, 0.75 of 600 is 450, and a quarter
  // of each side gives 200 by 150. This camera was created after the fixture's but comes first
  // because its order is -1.
  EXPECT_EQ(view(0).viewport, glm::ivec4(600, 450, 200, 150));
  EXPECT_EQ(view(0).clear, ClearMode::DepthOnly);
  EXPECT_EQ(view(1).viewport, glm::ivec4(0, 0, 800, 600));
}

TEST_F(RenderServerPlan, CamerasOfEqualOrderKeepTheirCreationOrder) {
  // Switched off so that it does not add a sixth view among the five compared here.
  server_->camera(camera_)->enabled = false;
  // The two pairs of equal orders are the point: cameras 1 and 4 share order 0, and 0 and 2 share
  // order 2. A sort that is not stable could swap either pair.
  const int orders[] = {2, 0, 2, -1, 0};
  for (int i = 0; i < 5; ++i) {
    Camera c;
    c.order = orders[i];
    c.viewport = {0.1f * static_cast<float>(i), 0.0f, 0.1f, 1.0f};  // tells them apart
    server_->createCamera(c);
  }
  server_->render({1000, 100});
  ASSERT_EQ(server_->lastPlan().viewCount, 5u);
  const int expected[] = {3, 1, 4, 0, 2};  // by order, then as created
  for (int i = 0; i < 5; ++i) EXPECT_EQ(view(i).viewport.x, 100 * expected[i]) << i;
}

TEST_F(RenderServerPlan, LinesTextsAndParticlesBecomeOneBatchEach) {
  Line a;
  a.points = {{0, 0, -5}, {1, 0, -5}};
  Line b;
  b.points = {{0, 1, -5}, {1, 1, -5}, {2, 2, -5}};
  server_->createLine(a);
  server_->createLine(b);
  // Reads a font from a fixed system path, so the test fails here on a machine that does not have
  // that font installed.
  auto font = server_->loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
  ASSERT_TRUE(font) << font.error();
  server_->createText({.text = "AB",
                       .font = *font,
                       .transform = glm::translate(glm::mat4(1), glm::vec3(0, 0, -5))});
  server_->createText(
      {.text = "C", .font = *font, .transform = glm::translate(glm::mat4(1), glm::vec3(0, 2, -5))});
  const ParticlesId smoke = server_->createParticles(smokePreset());
  server_->particles(smoke)->play();
  // The effect needs some simulated time before the render to emit particles. Without any, the
  // expected batch would have nothing to draw.
  server_->updateParticles(0.5f);
  server_->render({640, 480});
  ASSERT_EQ(view().lines.size(), 1u);
  // Each segment is a quad of two triangles and so takes 6 indices. The first line has one segment
  // and the second has two, which makes 6 + 12. Letters and particles cost 6 each in the same way,
  // so "AB" and "C" together take 18.
  EXPECT_EQ(view().lines[0].indexCount, 6u + 12u);
  ASSERT_EQ(view().texts.size(), 1u);
  EXPECT_EQ(view().texts[0].indexCount, 3u * 6u);
  ASSERT_EQ(view().particles.size(), 1u);
  EXPECT_EQ(view().particles[0].indexCount, server_->particles(smoke)->particles().size() * 6);
}

TEST_F(RenderServerPlan, EditedTextIsLaidOutAgain) {
  auto font = server_->loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
  ASSERT_TRUE(font) << font.error();
  const TextId t = server_->createText(
      {.text = "1", .font = *font, .transform = glm::translate(glm::mat4(1), glm::vec3(0, 0, -5))});
  server_->render({640, 480});
  EXPECT_EQ(view().texts[0].indexCount, 6u);
  // The text is changed directly through the pointer and no call announces it, so the server has
  // to notice the difference by itself at the next render. One letter gives 6 indices, three give
  // 18.
  server_->text(t)->text = "100";
  server_->render({640, 480});
  EXPECT_EQ(view().texts[0].indexCount, 18u);
}

TEST_F(RenderServerPlan, LoadFontReportsAMissingFile) {
  auto font = server_->loadFont("content/fonts/missing.ttf", 32);
  ASSERT_FALSE(font);
  // Only the path is looked for, which leaves the rest of the message free to change.
  EXPECT_NE(font.error().find("content/fonts/missing.ttf"), std::string::npos);
}

TEST_F(RenderServerPlan, StaleHandlesAreRefusedAfterTheirSlotIsReused) {
  const MaterialId old = server_->createMaterial();
  server_->destroyMaterial(old);
  const MaterialId fresh = server_->createMaterial();
  // The new material takes over the freed slot, so the index alone cannot tell the two handles
  // apart. The old one must still be refused, or it would quietly reach the new material.
  EXPECT_EQ(old.index, fresh.index);
  EXPECT_EQ(server_->material(old), nullptr);
  EXPECT_NE(server_->material(fresh), nullptr);
  // A default-constructed handle names no mesh, and the bounds come back empty instead of as a
  // zero-sized box.
  EXPECT_FALSE(server_->meshBounds(MeshId{}).has_value());
  // An instance whose mesh was destroyed is skipped rather than drawn with garbage.
  boxAt({0, 0, -5});
  server_->destroyMesh(box_);
  server_->render({640, 480});
  EXPECT_EQ(view().instancesVisible, 0u);
}

}  // namespace
}  // namespace rc
