// CharacterJoint over the engine: a limb built from content hangs from the body it names, a
// joint with none holds to the world, and one whose connected body is destroyed lets go for good.

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/object/objects.h"

namespace rc::test {
namespace {

// A kinematic shoulder with an arm hanging from it and a lamp hanging from the world.
constexpr const char* kLimbs = R"({"objects": [{"name": "Rig", "children": [
  {"name": "Shoulder", "position": [0, 5, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true},
                  {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]},
  {"name": "Arm", "position": [0, 4.4, 0],
   "components": [{"type": "Rigidbody", "mass": 3},
                  {"type": "CapsuleCollider", "radius": 0.08, "height": 0.8},
                  {"type": "CharacterJoint", "connectedBody": "../Shoulder", "anchor": [0, 0.4, 0],
                   "axis": [0, -1, 0], "swingAxis": [1, 0, 0], "swing1Limit": 60,
                   "swing2Limit": 60}]},
  {"name": "Lamp", "position": [3, 4.4, 0],
   "components": [{"type": "Rigidbody", "mass": 2},
                  {"type": "BoxCollider", "size": [0.2, 0.8, 0.2]},
                  {"type": "CharacterJoint", "anchor": [0, 0.4, 0]}]}]}]})";

class CharacterJointTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    rig_ = Spawn("rig", kLimbs);
    ASSERT_NE(rig_, nullptr);
  }
  GameObject& Part(const char* name) { return rig_->transform().Find(name)->gameObject(); }
  float Height(const char* name) { return Part(name).transform().Position().y; }

  GameObject* rig_ = nullptr;
};

TEST_F(CharacterJointTest, LimbsHangFromWhatTheyAreJoinedTo) {
  RunFor(1.0);
  EXPECT_NEAR(Height("Arm"), 4.4f, 0.05f) << "the arm hangs from the shoulder";
  EXPECT_NEAR(Height("Lamp"), 4.4f, 0.05f) << "the lamp hangs from the world";
  auto* arm = Part("Arm").GetComponent<CharacterJoint>();
  EXPECT_FALSE(arm->Id().IsNull());
  EXPECT_TRUE(physics_->Server().JointHolds(arm->Id()));

  // Swung hard, the arm stays on the shoulder.
  Part("Arm").GetComponent<Rigidbody>()->SetVelocity({8.0f, 0.0f, 0.0f});
  RunFor(0.5);
  const glm::vec3 top = Part("Arm").transform().TransformPoint({0.0f, 0.4f, 0.0f});
  EXPECT_LT(glm::distance(top, glm::vec3(0.0f, 4.8f, 0.0f)), 0.05f);
}

TEST_F(CharacterJointTest, DestroyingTheConnectedBodyLetsTheLimbFallForGood) {
  RunFor(0.5);
  Destroy(Part("Shoulder").GetComponent<Rigidbody>());
  RunFor(1.0);
  EXPECT_TRUE(Part("Arm").GetComponent<CharacterJoint>()->Id().IsNull());
  EXPECT_LT(Height("Arm"), 1.0f) << "it is not pinned to the world in the shoulder's place";
  EXPECT_NEAR(Height("Lamp"), 4.4f, 0.05f);
}

TEST_F(CharacterJointTest, DestroyingTheJointFreesItsBody) {
  RunFor(0.5);
  Destroy(Part("Lamp").GetComponent<CharacterJoint>());
  RunFor(1.0);
  EXPECT_LT(Height("Lamp"), 1.0f);
  EXPECT_EQ(physics_->Server().JointCount(), 1);
}

}  // namespace
}  // namespace rc::test
