// The world rotation and the local Euler angles are remembered between reads; every way of
// moving a transform or one of its ancestors must be seen by the next read.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/object/objects.h"
#include "support/engine_fixture.h"

namespace rc {
namespace {

using TransformCache = test::EngineTest;

void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << "rotations differ";
}

TEST_F(TransformCache, WorldRotationFollowsEveryAncestorChange) {
  GameObject* root = world().CreateGameObject("Root");
  GameObject* mid = world().CreateGameObject("Mid", &root->transform());
  GameObject* leaf = world().CreateGameObject("Leaf", &mid->transform());
  GameObject* other = world().CreateGameObject("Other");
  Transform& r = root->transform();
  Transform& m = mid->transform();
  Transform& l = leaf->transform();
  const glm::quat yaw = EulerToQuat({0.0f, 90.0f, 0.0f});
  const glm::quat pitch = EulerToQuat({30.0f, 0.0f, 0.0f});
  l.SetLocalRotation(pitch);
  ExpectSameRotation(l.Rotation(), pitch);  // read once, so the value is remembered

  r.SetLocalRotation(yaw);
  ExpectSameRotation(l.Rotation(), yaw * pitch);
  m.SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
  ExpectSameRotation(l.Rotation(), yaw * EulerToQuat({0.0f, 0.0f, 45.0f}) * pitch);

  // Moved under another parent, keeping its local pose, and back to the root.
  other->transform().SetLocalRotation(pitch);
  ASSERT_TRUE(m.SetParent(&other->transform(), false));
  ExpectSameRotation(l.Rotation(), pitch * EulerToQuat({0.0f, 0.0f, 45.0f}) * pitch);
  ASSERT_TRUE(m.SetParent(nullptr, false));
  ExpectSameRotation(l.Rotation(), EulerToQuat({0.0f, 0.0f, 45.0f}) * pitch);

  // A world rotation set on the leaf is what it reads back.
  l.SetRotation(yaw);
  ExpectSameRotation(l.Rotation(), yaw);
}

TEST_F(TransformCache, LocalEulerAnglesFollowTheRotation) {
  Transform& t = world().CreateGameObject("Turning")->transform();
  EXPECT_EQ(t.LocalEulerAngles(), glm::vec3(0.0f));
  for (const glm::vec3 degrees : {glm::vec3(0, 0, 30), glm::vec3(10, 20, 0), glm::vec3(0, 0, 30)}) {
    t.SetLocalEulerAngles(degrees);
    const glm::vec3 read = t.LocalEulerAngles();
    EXPECT_EQ(read, QuatToEuler(t.LocalRotation()));
    EXPECT_NEAR(read.x, degrees.x, 1e-3f);
    EXPECT_NEAR(read.y, degrees.y, 1e-3f);
    EXPECT_NEAR(read.z, degrees.z, 1e-3f);
  }
  // Re-parenting with the world pose kept changes the local rotation too.
  GameObject* parent = world().CreateGameObject("Parent");
  parent->transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  ASSERT_TRUE(t.SetParent(&parent->transform(), true));
  ExpectSameRotation(t.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(t.LocalEulerAngles(), QuatToEuler(t.LocalRotation()));
}

}  // namespace
}  // namespace rc
