// Ray casts against the large static boxes levels use as ground stay exact: wheel rays hit
// the surface where it is.

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/scene_helpers.h"

namespace rc {
namespace {

TEST(LargeShapesTest, RaysHitAWideGroundBoxAtItsSurface) {
  for (float half : {50.0f, 2000.0f, 5000.0f}) {
    SCOPED_TRACE(half);
    PhysicsWorld world;
    ColliderDef ground;
    ground.shape = BoxShape{{half, 0.5f, half}};
    ground.pose = test::At({0.0f, -0.5f, 0.0f});
    world.CreateCollider(ground);
    for (float x : {0.0f, 13.7f, -0.9f * half}) {
      RayCastInput ray;
      ray.origin = {x, 0.6f, 3.1f};
      ray.direction = {0.0f, -1.0f, 0.0f};
      ray.maxDistance = 0.65f;
      const auto hit = world.RayCast(ray);
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->distance, 0.6f, 1e-3f);
      EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace rc
