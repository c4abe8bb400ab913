/*
 * Puts a physics-driven test car and a ground box into the engine of EngineTest, so that vehicle
 * tests can spawn a car and set its inputs directly. SetUp registers the two services before it
 * writes and instantiates content, and TearDown takes them away again. SpawnCar builds a car from
 * the template and hands back its controller, on which Hold then sets the pedals and the steering.
 */
#pragma once
// An engine with input and physics services, a flat ground and a four-wheeled test vehicle
// template written into the temporary content folder.

#include <memory>
#include <string>

#include "platform/input/input_service.h"
#include "platform/physics/physics_service.h"
#include "platform/vehicle/vehicle.h"
#include "support/engine_fixture.h"

namespace rc::test {

/// 1,200 kg, 60 km/h top speed, rear-wheel drive, wheels shown by four child objects.
inline constexpr const char* kTestCar = R"({"objects": [{"name": "TestCar", "tag": "Player",
  "position": [0, 1, 0],
  "components": [
    {"type": "Rigidbody", "mass": 1200, "drag": 0.01, "angularDrag": 0.5,
     "centerOfMass": [0, -0.2, 0]},
    {"type": "BoxCollider", "size": [1.8, 0.6, 4]},
    {"type": "VehicleController", "maximumSpeed": 60, "maximumReverseSpeed": 20,
     "engineTorque": 1500, "brakeTorque": 3000, "steerAngle": 35, "highSpeedSteerAngle": 20,
     "wheels": [
       {"visual": "./Wheels/FL", "radius": 0.35, "steer": true},
       {"visual": "./Wheels/FR", "radius": 0.35, "steer": true},
       {"visual": "./Wheels/RL", "radius": 0.35, "power": true, "handbrake": true},
       {"visual": "./Wheels/RR", "radius": 0.35, "power": true, "handbrake": true}]}],
  "children": [{"name": "Wheels", "children": [
    {"name": "FL", "position": [-0.8, -0.3, 1.3], "rotation": [0, 0, 90]},
    {"name": "FR", "position": [0.8, -0.3, 1.3], "rotation": [0, 0, 90]},
    {"name": "RL", "position": [-0.8, -0.3, -1.3], "rotation": [0, 0, 90]},
    {"name": "RR", "position": [0.8, -0.3, -1.3], "rotation": [0, 0, 90]}]}]}]})";

class VehicleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    input_ = std::make_unique<InputService>(/*headless=*/true);
    engine().AddService(input_.get());
    physics_ = std::make_unique<PhysicsService>(engine());
    engine().AddService(physics_.get());
    MobileControls::SetMode(MobileControlMode::TouchButtons);
    WriteContent("car", kTestCar);
    // With size read as full extents, the top face lies at -0.5 + 0.5 = 0. A car at the default
    // height of 1 has its wheel bottoms at 1 - 0.3 - 0.35 = 0.35, so it starts just above the
    // ground.
    WriteContent("ground", R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0],
      "components": [{"type": "BoxCollider", "size": [4000, 1, 4000]}]}]})");
    ground_ = Instantiate("ground");
  }
  // The services leave the engine before the base tear-down but are destroyed after it, so both
  // objects are still alive while that runs.
  void TearDown() override {
    VehicleController::SetActivePlayerVehicle(nullptr);
    engine().RemoveService(physics_.get());
    engine().RemoveService(input_.get());
    EngineTest::TearDown();
    physics_.reset();
    input_.reset();
  }

  VehicleController* SpawnCar(glm::vec3 position = {0, 1, 0}) {
    GameObject* car = Instantiate("car");
    EXPECT_NE(car, nullptr);
    car->transform().SetPosition(position);
    return car ? car->GetComponent<VehicleController>() : nullptr;
  }

  /// Drives with fixed inputs for `seconds`.
  static void Hold(VehicleController& v, float gas, float brake, float steer) {
    // The values stay on the controller until something overwrites them; no frame is run here.
    v.gas = gas;
    v.brake = brake;
    v.steer = steer;
  }

  std::unique_ptr<InputService> input_;
  std::unique_ptr<PhysicsService> physics_;
  GameObject* ground_ = nullptr;
};

}  // namespace rc::test
