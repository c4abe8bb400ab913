/*
 * Puts a four-wheeled car on flat ground, steps the world at a fixed rate and checks suspension,
 * drive, steering, brakes, wheel rays and the vehicle's lifetime. The fixture owns the world and
 * keeps just the vehicle's id; inputs go in through the vehicle, motion is read from its chassis
 * body. An input stays in force over the steps that follow, so a test sets it once and then lets
 * time pass. Speeds and heights are checked against bounds with room for losses, not exact values.
 * The validation tests build worlds of their own.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/scene_helpers.h"

namespace rc {
namespace {

using test::AddCar;
using test::AddGround;
using test::At;
using test::StepFor;

class VehicleTest : public ::testing::Test {
 protected:
  // The car spawns at 1 m, about a third of a metre above its rest height of 0.666 m, so tests let
  // it drop and settle before they drive or measure.
  VehicleTest() {
    AddGround(world_);
    vehicle_ = AddCar(world_, {0.0f, 1.0f, 0.0f});
  }

  // Looks the vehicle up afresh on each call, so once the vehicle is gone this throws instead of
  // returning an old handle. Chassis() goes through it and throws as well.
  VehicleBody Car() { return world_.Vehicle(vehicle_); }
  PhysicsBody Chassis() { return world_.Body(Car().Chassis()); }

  // Replaces all four inputs at once: an argument left out goes back to zero or off, so
  // Drive(0.0f, 12000.0f) also cuts the engine.
  void Drive(float engine, float brake = 0.0f, float steering = 0.0f, bool handbrake = false) {
    Car().SetInput(VehicleInput{engine, brake, steering, handbrake});
  }

  PhysicsWorld world_;
  VehicleId vehicle_;
};

TEST_F(VehicleTest, SettlesOnItsWheelsOnFlatGround) {
  StepFor(world_, 3.0f);
  const VehicleBody car = Car();
  // Spring at rest 0.3 m plus 0.35 m radius below mounts 0.1 m under the origin, minus the
  // static sag of 1,200 kg * 9.81 / 4 wheels / 35,000 N/m = 0.084 m.
  EXPECT_NEAR(Chassis().GetPose().position.y, 0.1f + 0.3f + 0.35f - 0.084f, 0.02f);
  EXPECT_LT(glm::length(Chassis().Velocity()), 0.02f);
  for (int i = 0; i < car.WheelCount(); ++i) {
    const WheelState s = car.State(i);
    EXPECT_TRUE(s.inContact) << "wheel " << i;
    EXPECT_NEAR(s.compression, 0.084f, 0.01f) << "wheel " << i;
    // A quarter of the weight, 2,943 N, within about 5%.
    EXPECT_NEAR(s.suspensionForce, 1200.0f * 9.81f / 4.0f, 150.0f) << "wheel " << i;
    EXPECT_NEAR(s.pose.position.y, 0.35f, 0.01f) << "the wheel centre sits a radius up";
    EXPECT_NEAR(s.contactPoint.y, 0.0f, 5e-3f);
  }
  EXPECT_NEAR(glm::angle(Chassis().GetPose().rotation), 0.0f, 0.01f) << "level";
}

TEST_F(VehicleTest, AcceleratesForwardUnderEngineForce) {
  StepFor(world_, 1.0f);
  Drive(3000.0f);
  StepFor(world_, 3.0f);
  // 3,000 N on 1,200 kg is 2.5 m/s² before losses.
  EXPECT_GT(Car().Speed(), 5.0f);
  // Three seconds at 2.5 m/s² give 7.5 m/s at most; more would mean force from nowhere.
  EXPECT_LT(Car().Speed(), 7.6f);
  EXPECT_GT(Chassis().GetPose().position.z, 7.0f) << "forward is +z";
  EXPECT_NEAR(Chassis().GetPose().position.x, 0.0f, 0.1f) << "straight ahead";
  // AddCar adds the front pair first, so wheels 0 and 1 steer while 2 and 3 are driven and take
  // the handbrake.
  EXPECT_GT(Car().State(2).rotation, 10.0f) << "driven wheels roll forward";

  Drive(-3000.0f);
  // Up to 3 s go on cancelling the forward speed, at most 7.5 m/s, which leaves about 3 s to
  // gather speed backward.
  StepFor(world_, 6.0f);
  EXPECT_LT(Car().Speed(), -1.0f) << "negative force reverses";
}

TEST_F(VehicleTest, PositiveSteeringTurnsRight) {
  StepFor(world_, 1.0f);
  Drive(2500.0f, 0.0f, 0.3f);
  StepFor(world_, 3.0f);
  const Pose pose = Chassis().GetPose();
  EXPECT_GT(pose.position.x, 1.0f) << "drifted toward +x";
  // On level ground heading.x is the sine of the yaw, so 0.3 asks for a turn of at least 17
  // degrees or so.
  const glm::vec3 heading = pose.rotation * glm::vec3(0, 0, 1);
  EXPECT_GT(heading.x, 0.3f) << "nose turned toward +x";
  EXPECT_NEAR(Car().State(0).steering, 0.3f, 1e-6f);
  EXPECT_EQ(Car().State(2).steering, 0.0f) << "rear wheels do not steer";
  // The axle is the wheel's local x; rolling turns about it, steering turns it.
  const glm::vec3 bodyAxle = pose.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 wheelAxle = Car().State(0).pose.rotation * glm::vec3(1, 0, 0);
  // Turning +x about +y by an angle a gives (cos a, 0, -sin a), and its cross product with +x has
  // y = sin a. A positive y therefore means a turn toward +x, the car's right.
  EXPECT_GT(glm::dot(glm::cross(bodyAxle, wheelAxle), glm::vec3(0, 1, 0)), 0.0f)
      << "the front wheels point further right than the body";
}

TEST_F(VehicleTest, BrakesToAStop) {
  StepFor(world_, 1.0f);
  Drive(4000.0f);
  StepFor(world_, 3.0f);
  // Without real speed to lose, the stop below would prove nothing.
  ASSERT_GT(Car().Speed(), 6.0f);
  Drive(0.0f, 12000.0f);
  StepFor(world_, 3.0f);
  EXPECT_LT(std::abs(Car().Speed()), 0.05f);
  const float stoppedAt = Chassis().GetPose().position.z;
  // The brake is still applied here; comparing positions also catches a slow creep.
  StepFor(world_, 1.0f);
  EXPECT_NEAR(Chassis().GetPose().position.z, stoppedAt, 0.02f) << "stays stopped";
}

TEST_F(VehicleTest, HandbrakeAloneStopsTheCar) {
  StepFor(world_, 1.0f);
  Drive(4000.0f);
  StepFor(world_, 2.0f);
  Drive(0.0f, 0.0f, 0.0f, true);
  StepFor(world_, 4.0f);
  EXPECT_LT(std::abs(Car().Speed()), 0.1f);
}

TEST_F(VehicleTest, DragOnTheChassisStopsACoastingCar) {
  StepFor(world_, 1.0f);
  Drive(4000.0f);
  StepFor(world_, 2.0f);
  Drive(0.0f);
  Chassis().SetDrag(5.0f);
  StepFor(world_, 2.0f);
  EXPECT_LT(std::abs(Car().Speed()), 0.05f);
}

TEST_F(VehicleTest, StifferSuspensionSagsLess) {
  StepFor(world_, 2.0f);
  // Four times the 35,000 N/m the car starts with, so the sag falls from 0.084 m to 0.021 m. All
  // four wheels change, which keeps the load evenly shared.
  for (int i = 0; i < 4; ++i) Car().SetSuspensionStiffness(i, 140000.0f);
  StepFor(world_, 2.0f);
  EXPECT_NEAR(Car().State(0).compression, 0.084f / 4.0f, 0.006f);
}

TEST_F(VehicleTest, WheelRaysIgnoreTriggersAndLayersTheChassisSkips) {
  // The trigger spans heights 0.1 to 0.7 m and the ledge below 0 to 0.4 m, both under the whole
  // car. A ray stopped by either would report a contact well above 0.
  test::AddStaticTrigger(world_, {0, 0.4f, 0}, glm::vec3(5.0f, 0.3f, 5.0f));
  ColliderDef ledge;
  ledge.shape = BoxShape{{5.0f, 0.2f, 5.0f}};
  ledge.pose = At({0, 0.2f, 0});
  ledge.layer = 9;
  world_.CreateCollider(ledge);
  world_.SetLayerCollision(0, 9, false);
  StepFor(world_, 2.0f);
  EXPECT_NEAR(Car().State(0).contactPoint.y, 0.0f, 5e-3f) << "rays reach the ground";
}

TEST_F(VehicleTest, DestroyingTheChassisDestroysTheVehicle) {
  StepFor(world_, 0.2f);
  // Taken while the vehicle still exists, since Car() cannot be called after the body is
  // destroyed.
  const BodyId chassis = Car().Chassis();
  world_.DestroyBody(chassis);
  EXPECT_FALSE(world_.IsAlive(vehicle_));
  StepFor(world_, 0.2f);
  EXPECT_THROW(Car(), std::logic_error);
}

// A vehicle held still (a forklift at work): its chassis made kinematic stays where it is put,
// whatever the driver does, with its wheels riding along; made dynamic again, it settles and
// drives on. A chassis may be kinematic from the start.
TEST_F(VehicleTest, AKinematicChassisIsHeldWhereItIsPutAndDrivesOnWhenFreed) {
  StepFor(world_, 2.0f);
  const Pose rest = Chassis().GetPose();
  Chassis().SetKinematic(true);
  // Engine, steering and handbrake all at once: none may move a kinematic chassis.
  Drive(3000.0f, 0.0f, 0.3f, true);
  StepFor(world_, 1.0f);
  EXPECT_LT(glm::distance(Chassis().GetPose().position, rest.position), 1e-4f) << "held";
  EXPECT_LT(glm::length(Chassis().Velocity()), 1e-4f);

  const glm::vec3 moved = rest.position + glm::vec3(-3.0f, 0.0f, 0.0f);
  Chassis().MoveKinematic(Pose{moved, rest.rotation});
  StepFor(world_, 0.2f);
  EXPECT_LT(glm::distance(Chassis().GetPose().position, moved), 1e-3f) << "carried";
  for (int i = 0; i < Car().WheelCount(); ++i) {
    const WheelState s = Car().State(i);
    EXPECT_TRUE(std::isfinite(s.pose.position.x) && std::isfinite(s.pose.position.y));
    EXPECT_NEAR(s.pose.position.y, 0.35f, 0.02f) << "wheel " << i << " at the chassis' side";
    // Wheels sit 0.8 m either side of the chassis. One left behind would be at least 2.2 m to the
    // right of the new centre, past this bound.
    EXPECT_LT(s.pose.position.x, moved.x + 1.5f) << "wheel " << i << " came along";
  }

  Chassis().SetKinematic(false);
  // Also releases the handbrake and steering set while the chassis was held.
  Drive(3000.0f);
  StepFor(world_, 2.0f);
  EXPECT_GT(Car().Speed(), 3.0f) << "drives on";
  EXPECT_NEAR(Chassis().GetPose().position.y, rest.position.y, 0.05f) << "on its wheels";
  EXPECT_TRUE(std::isfinite(Chassis().GetPose().position.z));
}

TEST(VehicleValidation, AVehicleMayStartOnAKinematicChassis) {
  PhysicsWorld world;
  AddGround(world);
  BodyDef held;
  held.kinematic = true;
  held.mass = 1200.0f;
  // Close to the settled ride height, with no collider on the body: only being kinematic keeps it
  // from falling.
  held.pose.position = {0.0f, 0.66f, 0.0f};
  VehicleDef def;
  def.chassis = world.CreateBody(held);
  def.wheels.push_back(WheelDef{});
  const VehicleId id = world.CreateVehicle(def);
  world.Vehicle(id).SetInput(VehicleInput{3000.0f, 0.0f, 0.0f, false});
  StepFor(world, 1.0f);
  EXPECT_LT(glm::distance(world.Body(def.chassis).GetPose().position, held.pose.position), 1e-4f);
}

TEST(VehicleValidation, BadDefinitionsAreRejected) {
  PhysicsWorld world;
  VehicleDef def;
  EXPECT_THROW(world.CreateVehicle(def), std::invalid_argument) << "null chassis";
  def.chassis = world.CreateBody(BodyDef{});
  def.wheels.push_back(WheelDef{});
  def.wheels[0].radius = 0.0f;
  EXPECT_THROW(world.CreateVehicle(def), std::invalid_argument) << "zero radius";
  def.wheels.clear();
  EXPECT_THROW(world.CreateVehicle(def), std::invalid_argument) << "no wheels";
  def.wheels.push_back(WheelDef{});
  // Succeeds on the chassis used in the refused attempts, so those left no vehicle attached. The
  // same definition then fails because the chassis is taken.
  const VehicleId id = world.CreateVehicle(def);
  EXPECT_THROW(world.CreateVehicle(def), std::invalid_argument) << "second vehicle";
  // A negative brake is refused, whereas a negative engine force is valid and means reverse.
  EXPECT_THROW(world.Vehicle(id).SetInput(VehicleInput{0, -1, 0, false}), std::invalid_argument);
}

}  // namespace
}  // namespace rc
