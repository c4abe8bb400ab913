// Joints of the physics server: a body held at one point turns only within its limits, a joint
// between kinematic bodies waits for one of them to turn dynamic, and a joint goes with its
// bodies.

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/scene_helpers.h"

namespace rc {
namespace {

using test::AddBox;
using test::At;
using test::StepFor;

constexpr float kPi = 3.14159265f;

/// A kinematic post with a 1 m box hanging below it from a joint at the post's foot.
struct Hanging {
  PhysicsWorld world;
  BodyId post;
  BodyId box;
  JointId joint;

  explicit Hanging(glm::vec3 lower, glm::vec3 upper, bool kinematicBox = false) {
    BodyDef fixed;
    fixed.pose = At({0.0f, 5.0f, 0.0f});
    fixed.kinematic = true;
    post = world.CreateBody(fixed);
    box = AddBox(world, {0.0f, 4.0f, 0.0f}, glm::vec3(0.1f, 0.5f, 0.1f), 5.0f);
    if (kinematicBox) world.Body(box).SetKinematic(true);
    JointDef def;
    def.body = box;
    def.connected = post;
    def.frame = At({0.0f, 0.5f, 0.0f});            // the box's top
    def.connectedFrame = At({0.0f, -0.5f, 0.0f});  // the post's foot
    def.angularLower = lower;
    def.angularUpper = upper;
    joint = world.CreateJoint(def);
  }

  /// Degrees the box hangs off the vertical.
  float Tilt() {
    const glm::vec3 down = world.Body(box).GetPose().rotation * glm::vec3(0.0f, -1.0f, 0.0f);
    return glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f)));
  }
  /// Metres between the box's top and the post's foot.
  float Gap() {
    const Pose b = world.Body(box).GetPose();
    return glm::distance(b.position + b.rotation * glm::vec3(0.0f, 0.5f, 0.0f),
                         glm::vec3(0.0f, 4.5f, 0.0f));
  }
};

TEST(Joint, HoldsTheBodyAtItsAnchorWhileItSwingsWithinTheLimit) {
  const float swing = glm::radians(30.0f);
  Hanging h(glm::vec3(-0.2f, -swing, -swing), glm::vec3(0.2f, swing, swing));
  // A kick sideways far harder than 30 degrees of swing allows.
  h.world.Body(h.box).SetVelocity({6.0f, 0.0f, 0.0f});
  float widest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    h.world.Step(test::kDt);
    widest = std::max(widest, h.Tilt());
    ASSERT_LT(h.Gap(), 0.05f) << "the box came off its anchor at step " << i;
  }
  EXPECT_GT(widest, 20.0f) << "it swings";
  EXPECT_LT(widest, 30.0f + 4.0f) << "but no further than its limit";
}

TEST(Joint, ZeroLimitsHoldTheBodyRigidly) {
  Hanging h(glm::vec3(0.0f), glm::vec3(0.0f));
  h.world.Body(h.box).SetVelocity({6.0f, 0.0f, 0.0f});
  StepFor(h.world, 1.0f);
  EXPECT_LT(h.Tilt(), 3.0f) << "a joint with no room to turn holds the body rigidly";
}

TEST(Joint, BetweenKinematicBodiesItWaitsUntilOneTurnsDynamic) {
  Hanging h(glm::vec3(-kPi / 4), glm::vec3(kPi / 4), /*kinematicBox=*/true);
  EXPECT_FALSE(h.world.JointHolds(h.joint));
  // The kinematic box goes where it is sent, joint or not.
  h.world.Body(h.box).MoveKinematic(At({3.0f, 4.0f, 0.0f}));
  h.world.Step(test::kDt);
  EXPECT_NEAR(h.world.Body(h.box).GetPose().position.x, 3.0f, 1e-4f);

  h.world.Body(h.box).SetPose(At({0.0f, 4.0f, 0.0f}));
  h.world.Body(h.box).SetKinematic(false);
  EXPECT_TRUE(h.world.JointHolds(h.joint));
  h.world.Body(h.box).SetVelocity({0.0f, -20.0f, 0.0f});
  StepFor(h.world, 0.5f);
  EXPECT_LT(h.Gap(), 0.05f) << "once dynamic the box hangs from the post";
}

TEST(Joint, GoesWithEitherOfItsBodies) {
  for (bool destroyPost : {false, true}) {
    SCOPED_TRACE(destroyPost ? "post destroyed" : "box destroyed");
    Hanging h(glm::vec3(-0.5f), glm::vec3(0.5f));
    EXPECT_EQ(h.world.JointCount(), 1);
    h.world.DestroyBody(destroyPost ? h.post : h.box);
    EXPECT_FALSE(h.world.IsAlive(h.joint));
    EXPECT_EQ(h.world.JointCount(), 0);
    EXPECT_FALSE(h.world.DestroyJoint(h.joint));
    StepFor(h.world, 0.2f);  // nothing left pointing at the destroyed body
    if (destroyPost) {
      EXPECT_LT(h.world.Body(h.box).GetPose().position.y, 4.0f) << "the box falls free";
    }
  }
}

TEST(Joint, BadDefinitionsAreRefused) {
  PhysicsWorld world;
  const BodyId a = AddBox(world, {0.0f, 1.0f, 0.0f});
  const BodyId gone = AddBox(world, {0.0f, 3.0f, 0.0f});
  world.DestroyBody(gone);
  const struct {
    const char* what;
    BodyId body;
    BodyId connected;
    glm::vec3 lower;
    glm::vec3 upper;
  } cases[] = {
      {"a stale body", gone, {}, glm::vec3(-1.0f), glm::vec3(1.0f)},
      {"a stale connected body", a, gone, glm::vec3(-1.0f), glm::vec3(1.0f)},
      {"the same body twice", a, a, glm::vec3(-1.0f), glm::vec3(1.0f)},
      {"limits that leave out the start", a, {}, glm::vec3(0.2f, -1.0f, -1.0f), glm::vec3(1.0f)},
      {"a limit that is not a number", a, {}, glm::vec3(-1.0f), glm::vec3(NAN, 1.0f, 1.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JointDef def;
    def.body = c.body;
    def.connected = c.connected;
    def.angularLower = c.lower;
    def.angularUpper = c.upper;
    EXPECT_THROW(world.CreateJoint(def), std::invalid_argument);
  }
  EXPECT_EQ(world.JointCount(), 0);
}

}  // namespace
}  // namespace rc
