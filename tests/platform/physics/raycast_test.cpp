/*
 * Checks which collider a ray reports, at what distance and with which normal, and that colliders
 * are validated and their bounds kept current. The RayCastTest fixture lines up four colliders
 * along +z, and its Cast helper turns a mask, a trigger flag and a distance into a query, so a
 * test can predict the nearest hit from the layout. RayMaskTest runs that same scene over a table
 * of filters. The remaining tests build their own worlds, and no test steps the simulation, so
 * results must reflect creation and edits at once.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/scene_helpers.h"

namespace rc {
namespace {

using test::AddStaticTrigger;
using test::At;

// Along +z from the origin: a trigger on layer 3 at z = 3 (near face 2.5), a static box on
// layer 2 at z = 5 (near face 4.5) and a body with two colliders, layer 1 at z = 8 (near face
// 7.5) and layer 4 at z = 11 (near face 10.5).
class RayCastTest : public ::testing::Test {
 protected:
  // Every collider sits on its own layer, so a mask with a single bit picks out exactly one of
  // them.
  RayCastTest() {
    trigger_ = AddStaticTrigger(world_, {0, 0, 3}, glm::vec3(0.5f), 3, 30);
    ColliderDef box;
    box.pose = At({0, 0, 5});
    box.layer = 2;
    box.userId = 50;
    box_ = world_.CreateCollider(box);
    BodyDef def;
    def.pose = At({0, 0, 8});
    def.useGravity = false;
    body_ = world_.CreateBody(def);
    ColliderDef near;
    near.body = body_;
    near.layer = 1;
    nearChild_ = world_.CreateCollider(near);
    // The copy keeps the body, so both colliders belong to one body and differ in layer and
    // offset.
    ColliderDef far = near;
    far.layer = 4;
    // A collider's pose is relative to its body: 8 + 3 puts this one at z = 11.
    far.pose = At({0, 0, 3});
    farChild_ = world_.CreateCollider(far);
  }

  std::optional<RayHit> Cast(uint32_t mask, bool triggers, float distance = 100.0f) {
    RayCastInput ray;
    // Length 2 shows that distances are in metres and not in multiples of the direction: the
    // trigger's face still reads 2.5, not 1.25.
    ray.direction = {0, 0, 2};  // any length
    ray.layerMask = mask;
    ray.hitTriggers = triggers;
    ray.maxDistance = distance;
    return world_.RayCast(ray);
  }

  PhysicsWorld world_;
  ColliderId trigger_;
  ColliderId box_;
  BodyId body_;
  ColliderId nearChild_;
  ColliderId farChild_;
};

struct MaskCase {
  uint32_t mask;
  bool triggers;
  float maxDistance;
  // Doubles as the index into the expected array of the test, so the two orders must match.
  int expected;  // 0 none, 1 trigger, 2 box, 3 near child, 4 far child
  float distance;
};

class RayMaskTest : public RayCastTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, HitsTheNearestColliderTheFilterAllows) {
  const MaskCase& c = GetParam();
  const auto hit = Cast(c.mask, c.triggers, c.maxDistance);
  if (c.expected == 0) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  // Built here because the ids exist only once the fixture has run. Slot 0 is a null id that fills
  // the place of "none", which has returned above.
  const ColliderId expected[] = {{}, trigger_, box_, nearChild_, farChild_};
  EXPECT_EQ(hit->collider, expected[c.expected]);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << "the normal faces the ray";
}

INSTANTIATE_TEST_SUITE_P(
    Filters, RayMaskTest,
    ::testing::Values(MaskCase{~0u, true, 100.0f, 1, 2.5f},         // triggers hit by default
                      MaskCase{~0u, false, 100.0f, 2, 4.5f},        // triggers skipped
                      MaskCase{~(1u << 3), true, 100.0f, 2, 4.5f},  // trigger's layer masked
                      MaskCase{1u << 1, true, 100.0f, 3, 7.5f},     // only the near child
                      MaskCase{1u << 4, true, 100.0f, 4, 10.5f},    // child layers one by one
                      MaskCase{1u << 2, true, 4.4f, 0, 0.0f},       // box beyond max distance
                      MaskCase{1u << 2, true, 4.6f, 2, 4.5f},       // box within it
                      MaskCase{1u << 7, true, 100.0f, 0, 0.0f}));   // empty layer

TEST_F(RayCastTest, HitCarriesTheOwnerIds) {
  const auto hit = Cast(1u << 1, true);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, body_);
  const auto staticHit = Cast(1u << 2, true);
  ASSERT_TRUE(staticHit.has_value());
  // A collider created without a body reports a null body, so callers must identify it by collider
  // or user id.
  EXPECT_TRUE(staticHit->body.IsNull());
  EXPECT_EQ(staticHit->colliderUserId, 50u);
}

TEST_F(RayCastTest, AllHitsAreSortedByDistanceOnePerCollider) {
  // The defaults already describe a ray from the origin along +z that includes triggers and
  // reaches past 10.5 m.
  RayCastInput ray;
  std::vector<RayHit> hits;
  world_.RayCastAll(ray, hits);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider, trigger_);
  EXPECT_EQ(hits[1].collider, box_);
  EXPECT_EQ(hits[2].collider, nearChild_);
  EXPECT_EQ(hits[3].collider, farChild_);
  EXPECT_NEAR(hits[3].distance, 10.5f, 1e-3f);
  ray.hitTriggers = false;
  // Skipping triggers removes the first hit and 9 m cuts off the far child at 10.5, which leaves
  // the box and the near child.
  ray.maxDistance = 9.0f;
  world_.RayCastAll(ray, hits);
  ASSERT_EQ(hits.size(), 2u) << "the vector is cleared, not appended to";
}

TEST_F(RayCastTest, DisabledCollidersAndDegenerateRaysHitNothing) {
  // Disabling the three nearer colliders one by one leaves the far child, which shows that
  // switching off one collider does not affect another on the same body.
  world_.Collider(trigger_).SetEnabled(false);
  world_.Collider(box_).SetEnabled(false);
  world_.Collider(nearChild_).SetEnabled(false);
  const auto hit = Cast(~0u, true);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, farChild_);

  // A zero direction or a negative distance is an ordinary miss, while a NaN coordinate is an
  // error and throws.
  RayCastInput zero;
  zero.direction = glm::vec3(0.0f);
  EXPECT_FALSE(world_.RayCast(zero).has_value());
  RayCastInput backwards;
  backwards.maxDistance = -1.0f;
  EXPECT_FALSE(world_.RayCast(backwards).has_value());
  RayCastInput bad;
  bad.origin.x = NAN;
  EXPECT_THROW(world_.RayCast(bad), std::invalid_argument);
}

TEST_F(RayCastTest, RaysFollowAMovedBodyAtOnce) {
  // No step runs between the move and the cast. The near face is at 20 - 0.5 = 19.5, and the mask
  // keeps the trigger and the box in front from being hit.
  world_.Body(body_).SetPose(At({0, 0, 20}));
  const auto hit = Cast(1u << 1, true);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

TEST(RayCastMesh, HitsATriangleMeshFromEitherSide) {
  PhysicsWorld world;
  // A 20 m square made of two triangles that share the diagonal x = z. The rays at x = 2, z = 3
  // miss that diagonal and meet just the second triangle.
  auto mesh = std::make_shared<TriangleMesh>(
      std::vector<glm::vec3>{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
      std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
  ColliderDef def;
  def.shape = MeshShape{mesh};
  def.pose = At({0, 1, 0});
  const ColliderId ground = world.CreateCollider(def);
  for (float from : {5.0f, -5.0f}) {
    RayCastInput ray;
    ray.origin = {2, from, 3};
    ray.direction = {0, from > 0 ? -1.0f : 1.0f, 0};
    const auto hit = world.RayCast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ground);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    // The normal turns towards the side the ray comes from, whatever the winding of the triangle.
    EXPECT_NEAR(hit->normal.y, from > 0 ? 1.0f : -1.0f, 1e-4f);
  }
}

// One property is wrong at a time and is restored before the next check, so each throw has a
// single cause.
TEST(ColliderValidation, BadShapesAndMeshesOnBodiesAreRejected) {
  PhysicsWorld world;
  ColliderDef def;
  def.shape = BoxShape{{1.0f, 0.0f, 1.0f}};
  EXPECT_THROW(world.CreateCollider(def), std::invalid_argument);
  def.shape = SphereShape{-1.0f};
  EXPECT_THROW(world.CreateCollider(def), std::invalid_argument);
  def.shape = BoxShape{};
  // Layers are bits of a 32-bit mask, so 31 is the highest.
  def.layer = 32;
  EXPECT_THROW(world.CreateCollider(def), std::out_of_range);
  def.layer = 0;
  def.body = world.CreateBody(BodyDef{});
  def.shape = MeshShape{std::make_shared<TriangleMesh>(
      std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::vector<uint32_t>{0, 1, 2})};
  EXPECT_THROW(world.CreateCollider(def), std::invalid_argument);
  // A rejected definition must leave nothing behind in the world.
  EXPECT_EQ(world.ColliderCount(), 0);
  // The first mesh has an index beyond its one vertex; the second has two indices, which do not
  // make a whole triangle.
  EXPECT_THROW(TriangleMesh({{0, 0, 0}}, {0, 0, 1}), std::invalid_argument);
  EXPECT_THROW(TriangleMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}), std::invalid_argument);
}

TEST(ColliderBounds, FollowTheShapeThePoseAndTheBody) {
  PhysicsWorld world(WorldDef{glm::vec3(0.0f)});
  BodyDef body;
  body.pose = At({10, 0, 0});
  const BodyId id = world.CreateBody(body);
  ColliderDef def;
  def.body = id;
  // The height of 3 includes the round caps, so the capsule reaches 1.5 m each way along z and 0.5
  // m along x and y.
  def.shape = CapsuleShape{0.5f, 3.0f, Axis::kZ};
  def.pose = At({0, 1, 0});
  PhysicsCollider capsule = world.Collider(world.CreateCollider(def));
  Aabb b = capsule.Bounds();
  EXPECT_NEAR(b.min.x, 9.5f, 1e-4f);
  EXPECT_NEAR(b.max.y, 1.5f, 1e-4f);
  EXPECT_NEAR(b.min.z, -1.5f, 1e-4f);
  EXPECT_NEAR(b.max.z, 1.5f, 1e-4f);

  // FromSize takes full edge lengths, so the half extent is 1: y starts at 1 - 1 = 0 and x ends at
  // 10 + 1 = 11.
  capsule.SetShape(BoxShape::FromSize({2, 2, 2}));
  b = capsule.Bounds();
  EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.max.x, 11.0f, 1e-4f);
}

}  // namespace
}  // namespace rc
