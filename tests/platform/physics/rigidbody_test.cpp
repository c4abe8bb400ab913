/*
 * Checks how bodies respond to drag, forces, constraints, contacts, kinematic moves and teleports,
 * mostly against values worked out by hand. A test creates a body from a BodyDef or with AddBox,
 * keeps the PhysicsBody handle that world.Body returns, changes the body through it, steps the
 * world and reads the result back. Impulses and velocity changes show at once, while forces and
 * accelerations wait for the next step, so where a check stands relative to Step matters. Each
 * test has its own world, and those whose numbers falling would disturb start from NoGravity.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/scene_helpers.h"

namespace rc {
namespace {

using test::AddBox;
using test::AddGround;
using test::At;
using test::kDt;
using test::StepFor;

WorldDef NoGravity() {
  return WorldDef{glm::vec3(0.0f)};
}

TEST(RigidBodyDrag, LinearAndAngularVelocityFollowTheGameEngineFormula) {
  PhysicsWorld world(NoGravity());
  BodyDef def;
  def.velocity = {10.0f, 0.0f, 0.0f};
  def.angularVelocity = {0.0f, 3.0f, 0.0f};
  def.drag = 2.0f;
  def.angularDrag = 0.5f;
  // A sleeping body would stop following the formula, so sleep is ruled out.
  def.allowSleep = false;
  PhysicsBody body = world.Body(world.CreateBody(def));

  const int steps = 50;
  for (int i = 0; i < steps; ++i) world.Step(kDt);

  const float expected = 10.0f / std::pow(1.0f + 2.0f * kDt, steps);
  const float expectedAngular = 3.0f / std::pow(1.0f + 0.5f * kDt, steps);
  EXPECT_NEAR(body.Velocity().x, expected, 1e-4f);
  EXPECT_NEAR(body.AngularVelocity().y, expectedAngular, 1e-4f);
}

TEST(RigidBodyDrag, AppliesAfterThisStepsGravity) {
  PhysicsWorld world;
  BodyDef def;
  def.drag = 5.0f;
  PhysicsBody body = world.Body(world.CreateBody(def));

  float expected = 0.0f;
  for (int i = 0; i < 30; ++i) {
    world.Step(kDt);
    // The order shows from the first step: gravity then drag gives -0.1962 / 1.1 ≈ -0.178, whereas
    // drag then gravity would give -0.1962.
    expected = (expected - 9.81f * kDt) / (1.0f + 5.0f * kDt);
  }
  EXPECT_NEAR(body.Velocity().y, expected, 1e-4f);
}

TEST(RigidBodyDrag, ChangingDragAtRunTimeStopsAMovingBody) {
  PhysicsWorld world(NoGravity());
  BodyDef def;
  def.velocity = {0.0f, 0.0f, 8.0f};
  PhysicsBody body = world.Body(world.CreateBody(def));
  StepFor(world, 0.5f);
  EXPECT_NEAR(body.Velocity().z, 8.0f, 1e-5f);
  // At drag 50 the divisor is 1 + 50 × 0.02 = 2, so the speed halves every step and is far below
  // the limit after one second.
  body.SetDrag(50.0f);
  StepFor(world, 1.0f);
  EXPECT_LT(body.Velocity().z, 0.01f);
}

// One row serves both parameterised tests, but the two velocities apply to the linear one; the
// angular test works out its own value from the mode.
struct ForceCase {
  const char* name;
  ForceMode mode;
  float velocityBeforeStep;  // m/s right after the call
  float velocityAfterStep;   // m/s after one 0.02 s step
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

// Mass 2 kg, force vector 4 along x.
TEST_P(ForceModeTest, LinearVelocityChangesAsTheModeSays) {
  const ForceCase& c = GetParam();
  PhysicsWorld world(NoGravity());
  const BodyId id = AddBox(world, {0, 0, 0}, glm::vec3(0.5f), 2.0f);
  PhysicsBody body = world.Body(id);
  body.AddForce({4.0f, 0.0f, 0.0f}, c.mode);
  // Read before any step, this separates modes that act on the velocity directly from those that
  // are stored until Step.
  EXPECT_NEAR(body.Velocity().x, c.velocityBeforeStep, 1e-5f);
  world.Step(kDt);
  EXPECT_NEAR(body.Velocity().x, c.velocityAfterStep, 1e-5f);
  // The second step would add the same amount again if the stored force were not cleared.
  world.Step(kDt);
  EXPECT_NEAR(body.Velocity().x, c.velocityAfterStep, 1e-5f) << "a force lasts one step only";
}

// A 1 m cube of 6 kg has an inertia of 1 kg·m² about every axis; torque vector 4 about y.
TEST_P(ForceModeTest, AngularVelocityChangesAsTheModeSays) {
  const ForceCase& c = GetParam();
  PhysicsWorld world(NoGravity());
  const BodyId id = AddBox(world, {0, 0, 0}, glm::vec3(0.5f), 6.0f);
  PhysicsBody body = world.Body(id);
  // Removes damping, which would otherwise pull the result below the undamped value expected here.
  body.SetAngularDrag(0.0f);
  body.AddTorque({0.0f, 4.0f, 0.0f}, c.mode);
  world.Step(kDt);
  // Inertia 1 makes the torque modes read like the linear ones for a 1 kg body.
  const float expected = c.mode == ForceMode::kForce          ? 4.0f * kDt
                         : c.mode == ForceMode::kImpulse      ? 4.0f
                         : c.mode == ForceMode::kAcceleration ? 4.0f * kDt
                                                              : 4.0f;
  EXPECT_NEAR(body.AngularVelocity().y, expected, 1e-4f);
}

// Mass matters to Force and Impulse alone: 4 / 2 × 0.02 = 0.04 and 4 / 2 = 2 m/s. Acceleration
// gives 4 × 0.02 = 0.08 and VelocityChange the full 4, whatever the mass.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::kForce, 0.0f, 4.0f / 2.0f * kDt},
                      ForceCase{"Impulse", ForceMode::kImpulse, 2.0f, 2.0f},
                      ForceCase{"VelocityChange", ForceMode::kVelocityChange, 4.0f, 4.0f},
                      ForceCase{"Acceleration", ForceMode::kAcceleration, 0.0f, 4.0f * kDt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidBodyForces, RelativeForceUsesTheBodysAxes) {
  PhysicsWorld world(NoGravity());
  BodyDef def;
  // A quarter turn about y carries the body's z axis onto the world's x axis, so a push along
  // local z must appear as velocity along x.
  def.pose.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  PhysicsBody body = world.Body(world.CreateBody(def));
  body.AddRelativeForce({0.0f, 0.0f, 1.0f}, ForceMode::kVelocityChange);
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-5f);
}

TEST(RigidBodyForces, ForceAtAnOffsetPointAlsoSpinsTheBody) {
  PhysicsWorld world(NoGravity());
  PhysicsBody body = world.Body(AddBox(world, {0, 0, 0}, glm::vec3(0.5f), 6.0f));
  // The point is in world space and 1 m from the centre of mass. The linear part is the same as
  // for a central push: 6 / 6 kg = 1 m/s.
  body.AddForceAtPosition({0.0f, 0.0f, 6.0f}, {1.0f, 0.0f, 0.0f}, ForceMode::kImpulse);
  EXPECT_NEAR(body.Velocity().z, 1.0f, 1e-5f);
  // Lever (1,0,0) x impulse (0,0,6) = (0,-6,0); inertia 1.
  EXPECT_NEAR(body.AngularVelocity().y, -6.0f, 1e-4f);
}

TEST(RigidBodyForces, KinematicBodiesIgnoreForces) {
  PhysicsWorld world(NoGravity());
  BodyDef def;
  def.kinematic = true;
  PhysicsBody body = world.Body(world.CreateBody(def));
  // Both calls are accepted without an error and have no effect; a kinematic body moves through
  // MoveKinematic or a new pose.
  body.AddForce({100, 0, 0}, ForceMode::kVelocityChange);
  body.SetVelocity({5, 0, 0});
  world.Step(kDt);
  EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(body.GetPose().position, glm::vec3(0.0f));
}

TEST(RigidBodyConstraints, FrozenAxesDoNotMoveOrTurn) {
  PhysicsWorld world;
  BodyDef def;
  def.pose = At({0, 5, 0});
  def.constraints.freezePositionY = true;
  def.constraints.freezeRotationX = true;
  def.constraints.freezeRotationY = true;
  def.constraints.freezeRotationZ = true;
  const BodyId id = world.CreateBody(def);
  PhysicsBody body = world.Body(id);
  // The y part runs into the frozen axis, while x stays free and covers 1 m in the first second.
  body.SetVelocity({1.0f, 3.0f, 0.0f});
  body.AddTorque({0, 50, 0}, ForceMode::kImpulse);
  StepFor(world, 1.0f);
  EXPECT_NEAR(body.GetPose().position.y, 5.0f, 1e-5f) << "gravity and velocity along y are locked";
  EXPECT_NEAR(body.GetPose().position.x, 1.0f, 1e-3f);
  EXPECT_EQ(body.AngularVelocity(), glm::vec3(0.0f));

  body.SetConstraints(BodyConstraints::None());
  StepFor(world, 0.5f);
  // Half a second of free fall is about 1.23 m, which gives 3.77. Had the 3 m/s set earlier
  // survived the freeze, the body would be near 5.27 instead.
  EXPECT_LT(body.GetPose().position.y, 4.0f) << "clearing the constraints lets it fall";
}

TEST(RigidBodyContact, BoxRestsOnAStaticPlaneAndFallsAsleep) {
  PhysicsWorld world;
  AddGround(world);
  PhysicsBody box = world.Body(AddBox(world, {0.0f, 2.0f, 0.0f}));
  // The box falls 1.5 m in about 0.55 s, which leaves time to settle with its centre half an edge
  // above the ground.
  StepFor(world, 1.5f);
  EXPECT_NEAR(box.GetPose().position.y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(box.Velocity()), 0.05f);
  StepFor(world, 4.0f);
  EXPECT_FALSE(box.IsAwake());
  EXPECT_NEAR(box.GetPose().position.y, 0.5f, 0.02f);
  // A push has to wake a sleeping body, or the impulse would go unnoticed.
  box.AddForce({0, 0, 200}, ForceMode::kImpulse);
  EXPECT_TRUE(box.IsAwake());
}

TEST(RigidBodyKinematic, MovingKinematicBodyPushesADynamicOne) {
  PhysicsWorld world;
  AddGround(world);
  BodyDef def;
  def.kinematic = true;
  def.pose = At({-2.0f, 0.5f, 0.0f});
  const BodyId pusherId = world.CreateBody(def);
  ColliderDef shape;
  shape.body = pusherId;
  world.CreateCollider(shape);
  PhysicsBody pusher = world.Body(pusherId);
  PhysicsBody box = world.Body(AddBox(world, {0.0f, 0.5f, 0.0f}));

  for (int i = 0; i < 50; ++i) {
    // The call sets a target that the following Step reaches, so one call goes with one step.
    // Moving 0.04 m in 0.02 s is 2 m/s, and the last target is -2 + 0.04 × 50 = 0.
    pusher.MoveKinematic(At({-2.0f + 0.04f * (i + 1), 0.5f, 0.0f}));
    world.Step(kDt);
  }
  EXPECT_NEAR(pusher.GetPose().position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(pusher.Velocity().x, 2.0f, 1e-3f) << "velocity derived from the move";
  // The mover's front face ends at x = 0.5, so a box of half width 0.5 must be near x = 1 or
  // beyond; 0.9 allows for slight overlap.
  EXPECT_GT(box.GetPose().position.x, 0.9f) << "the box was pushed ahead of the mover";
  // Moving by target is reserved for kinematic bodies; on a dynamic one it is a usage error.
  EXPECT_THROW(box.MoveKinematic(At({0, 0, 0})), std::logic_error);
}

TEST(RigidBodyPose, TeleportAndInterpolation) {
  PhysicsWorld world(NoGravity());
  BodyDef def;
  def.interpolate = true;
  def.velocity = {10.0f, 0.0f, 0.0f};
  PhysicsBody body = world.Body(world.CreateBody(def));
  world.Step(kDt);
  world.Step(kDt);
  // The factor blends the poses before and after the latest step. Two steps of 0.2 m give 0.2 and
  // 0.4, so 0.5 yields 0.3.
  EXPECT_NEAR(body.InterpolatedPose(0.0f).position.x, 0.2f, 1e-4f);
  EXPECT_NEAR(body.InterpolatedPose(0.5f).position.x, 0.3f, 1e-4f);
  EXPECT_NEAR(body.InterpolatedPose(1.0f).position.x, 0.4f, 1e-4f);

  body.SetPose(At({50.0f, 1.0f, 0.0f}));
  EXPECT_EQ(body.InterpolatedPose(0.0f).position, glm::vec3(50.0f, 1.0f, 0.0f))
      << "a teleport does not smear across the jump";
  EXPECT_NEAR(body.Velocity().x, 10.0f, 1e-5f) << "a teleport keeps the velocity";
}

TEST(RigidBodyPose, CentreOfMassOffsetKeepsTheOriginPoseAndChangesTheTurn) {
  PhysicsWorld world(NoGravity());
  BodyDef def;
  def.pose = At({1.0f, 2.0f, 3.0f});
  def.centerOfMass = {0.0f, -0.5f, 0.0f};
  const BodyId offsetId = world.CreateBody(def);
  PhysicsBody body = world.Body(offsetId);
  // The pose is that of the body's origin, so shifting the centre of mass must not change what is
  // read back.
  EXPECT_EQ(body.GetPose().position, glm::vec3(1.0f, 2.0f, 3.0f));
  // Spinning about the centre of mass moves the origin, which sits 0.5 m above it.
  body.SetAngularVelocity({0.0f, 0.0f, 1.0f});
  body.SetAngularDrag(0.0f);
  StepFor(world, 0.2f);
  // Turning 0.2 rad about a point 0.5 m below swings the origin by about -0.5 × sin 0.2 ≈ -0.1 m
  // along x. Without the offset it would not move.
  EXPECT_LT(body.GetPose().position.x, 1.0f - 0.05f);
}

TEST(RigidBodyValidation, BadDefinitionsAndStaleHandlesAreClearErrors) {
  PhysicsWorld world;
  BodyDef bad;
  // The same definition is reused with one bad field at a time, each put right before the next, so
  // no throw can come from an earlier fault.
  bad.mass = 0.0f;
  EXPECT_THROW(world.CreateBody(bad), std::invalid_argument);
  bad.mass = 1.0f;
  bad.drag = -1.0f;
  EXPECT_THROW(world.CreateBody(bad), std::invalid_argument);
  bad.drag = 0.0f;
  // A quaternion of length zero cannot be normalised and describes no rotation.
  bad.pose.rotation = glm::quat(0, 0, 0, 0);
  EXPECT_THROW(world.CreateBody(bad), std::invalid_argument);
  EXPECT_THROW(world.Step(0.0f), std::invalid_argument);
  EXPECT_THROW(world.Step(NAN), std::invalid_argument);

  const BodyId id = world.CreateBody(BodyDef{});
  PhysicsBody handle = world.Body(id);
  EXPECT_THROW(handle.SetVelocity({NAN, 0, 0}), std::invalid_argument);
  EXPECT_TRUE(world.DestroyBody(id));
  // Destroying a body twice is harmless and reports false, whereas using a handle to it throws.
  EXPECT_FALSE(world.DestroyBody(id));
  EXPECT_FALSE(world.IsAlive(id));
  EXPECT_THROW(handle.GetPose(), std::logic_error);
  EXPECT_THROW(world.Body(id), std::logic_error);
  const BodyId reused = world.CreateBody(BodyDef{});
  EXPECT_EQ(reused.index, id.index);
  EXPECT_NE(reused, id) << "a reused slot gets a new generation";
  // The old handle must still fail although its slot is occupied again; otherwise it would
  // silently control the new body.
  EXPECT_THROW(handle.GetPose(), std::logic_error);
}

TEST(RigidBodyKinematic, SwitchingToDynamicMakesItFall) {
  PhysicsWorld world;
  BodyDef def;
  def.kinematic = true;
  def.pose = At({0, 10, 0});
  PhysicsBody body = world.Body(world.CreateBody(def));
  StepFor(world, 0.5f);
  // Exact equality holds because gravity never touches a kinematic body.
  EXPECT_EQ(body.GetPose().position.y, 10.0f);
  body.SetKinematic(false);
  StepFor(world, 0.5f);
  // Free fall for half a second takes it down to about 8.8 m.
  EXPECT_LT(body.GetPose().position.y, 9.0f);
}

}  // namespace
}  // namespace rc
