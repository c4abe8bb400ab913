// Cost of one 0.02 s step of a small level through the engine: the components (Rigidbody,
// colliders, VehicleController) and the PhysicsService, against the bare physics server
// holding the same bodies and stepped the same way (the vehicle's inputs set, one step, the
// trigger and contact events drained). Counters: engine_us and bare_us per step, their ratio.
//
// The level: a 140 m ground grid of 9,800 triangles, a vehicle driving in a circle under full
// gas, 30 trigger volumes along its way and 50 boxes.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics_service.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/vehicle.h"

namespace {

using namespace rc;

constexpr float kDt = 0.02f;
constexpr int kBoxes = 50;
constexpr int kTriggers = 30;
constexpr int kWarmUpSteps = 250;                // 5 s: boxes landed, the vehicle up to speed
constexpr float kChassisMass = 1200.0f;          // kg
// 1500 / 0.35 is about 4286 N. BareLevel applies this figure directly, while EngineLevel gets its
// drive from engineTorque and radius in kCar, so the two must change together.
constexpr float kEngineForce = 1500.0f / 0.35f;  // N: the template's torque over its radius
// A share of full lock, not an angle: the engine's car takes 0.3 as its steer input, and BareLevel
// multiplies it by 35 degrees.
constexpr float kSteer = 0.3f;

// Rows of ten, 6 m apart both ways. Box 23 is column 3 of row 2, so it lands at x = -12, z = 42.
glm::vec3 BoxPosition(int i) {
  return {-30.0f + (i % 10) * 6.0f, 0.5f, 30.0f + (i / 10) * 6.0f};
}

// Evenly spaced, 12 degrees apart, on a circle of radius 25 m about (0, -5). The car's start at
// (0, -30) lies on that circle, midway between volumes 22 and 23.
glm::vec3 TriggerPosition(int i) {
  const float a = glm::two_pi<float>() * static_cast<float>(i) / kTriggers;
  return {25.0f * std::cos(a), 1.0f, 25.0f * std::sin(a) - 5.0f};
}

constexpr const char* kCar = R"({"objects": [{"name": "Car", "position": [0, 0.8, -30],
  "components": [
    {"type": "Rigidbody", "mass": 1200, "drag": 0.01, "centerOfMass": [0, -0.3, 0]},
    {"type": "BoxCollider", "size": [1.8, 0.6, 4]},
    {"type": "VehicleController", "maximumSpeed": 60, "engineTorque": 1500, "steerSpeed": 100000,
     "highSpeedSteerAngle": 35, "engineAudio": "Off",
     "wheels": [
       {"position": [-0.8, -0.1, 1.4], "radius": 0.35, "steer": true},
       {"position": [0.8, -0.1, 1.4], "radius": 0.35, "steer": true},
       {"position": [-0.8, -0.1, -1.4], "radius": 0.35, "power": true, "handbrake": true},
       {"position": [0.8, -0.1, -1.4], "radius": 0.35, "power": true, "handbrake": true}]}]}]})";

/// The level as content, through the engine's frame.
class EngineLevel {
 public:
  EngineLevel() {
    // The process id keeps concurrent runs apart. Two EngineLevels alive in one process would
    // share the folder, and the first destroyed would delete it for both.
    root_ =
        std::filesystem::temp_directory_path() / ("rc-vehicle-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    Write("car", kCar);
    // 70 x 70 cells of two triangles each make the 9,800; BareLevel passes the same four numbers
    // to makePlane.
    Write("ground", R"({"objects": [{"name": "Ground",
      "components": [{"type": "MeshCollider", "mesh": "plane:140:140:70:70"}]}]})");
    Write("box", R"({"objects": [{"name": "Box",
      "components": [{"type": "Rigidbody", "mass": 20}, {"type": "BoxCollider"}]}]})");
    Write("volume", R"({"objects": [{"name": "Volume", "tag": "Checkpoint",
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}]}]})");
    engine_ = std::make_unique<Engine>(root_);
    Scene& scene = engine_->GetWorld().CreateScene("Bench", -1);
    engine_->GetWorld().SetActiveScene(scene);
    physics_ = std::make_unique<PhysicsService>(*engine_);
    // The engine gets a raw pointer and physics_ keeps ownership, which is why the destructor has
    // to unregister the service itself.
    engine_->AddService(physics_.get());
    Instantiate("ground");
    for (int i = 0; i < kBoxes; ++i) Instantiate("box")->transform().SetPosition(BoxPosition(i));
    for (int i = 0; i < kTriggers; ++i) {
      Instantiate("volume")->transform().SetPosition(TriggerPosition(i));
    }
    car_ = Instantiate("car")->GetComponent<VehicleController>();
    // Set once and left alone: nothing here writes the inputs again, so they hold for the whole
    // run.
    car_->gas = 1.0f;
    car_->steer = kSteer;
  }
  // The order is deliberate. Left to themselves, the members would go in reverse order of
  // declaration, physics_ before engine_; here the service is unregistered first and outlives the
  // engine.
  ~EngineLevel() {
    engine_->RemoveService(physics_.get());
    engine_.reset();
    physics_.reset();
    std::filesystem::remove_all(root_);
  }

  /// One frame of exactly one fixed step.
  void Step() { engine_->RunFrame(kDt); }
  int AwakeBodies() const { return physics_->Server().AwakeBodyCount(); }

 private:
  void Write(const std::string& name, const char* json) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // engine is built on the folder.
    std::ofstream(root_ / (name + ".json")) << json;
  }

  std::filesystem::path root_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsService> physics_;
  VehicleController* car_ = nullptr;
};

/// The same bodies on the bare server.
class BareLevel {
 public:
  BareLevel() {
    const MeshData plane = makePlane(140.0f, 140.0f, 70, 70);
    ColliderDef ground;
    ground.shape = MeshShape{std::make_shared<TriangleMesh>(plane.positions, plane.indices)};
    // No body is set, so the collider belongs to the world itself; the trigger volumes below are
    // placed the same way, by their own pose.
    world_.CreateCollider(ground);
    for (int i = 0; i < kBoxes; ++i) {
      BodyDef body;
      body.pose.position = BoxPosition(i);
      body.mass = 20.0f;
      ColliderDef box;
      box.body = world_.CreateBody(body);
      // The shape stays at its default, as the box content gives its BoxCollider no size.
      world_.CreateCollider(box);
    }
    for (int i = 0; i < kTriggers; ++i) {
      ColliderDef volume;
      volume.shape = BoxShape{{2.0f, 1.0f, 2.0f}};
      volume.pose.position = TriggerPosition(i);
      volume.trigger = true;
      world_.CreateCollider(volume);
    }
    BodyDef chassis;
    chassis.pose.position = {0.0f, 0.8f, -30.0f};
    chassis.mass = kChassisMass;
    chassis.drag = 0.01f;
    chassis.centerOfMass = {0.0f, -0.3f, 0.0f};
    VehicleDef vehicle;
    vehicle.chassis = world_.CreateBody(chassis);
    ColliderDef box;
    box.body = vehicle.chassis;
    box.shape = BoxShape{{0.9f, 0.3f, 2.0f}};
    world_.CreateCollider(box);
    // Front axle first, left to right by x, matching the wheel order in kCar. The sign of z picks
    // the role: front wheels steer, rear wheels take power and handbrake.
    for (float z : {1.4f, -1.4f}) {
      for (float x : {-0.8f, 0.8f}) {
        WheelDef w;
        w.position = {x, -0.1f, z};
        w.radius = 0.35f;
        w.suspensionTravel = 0.2f;
        w.steerable = z > 0.0f;
        w.powered = z < 0.0f;
        w.handbrake = z < 0.0f;
        vehicle.wheels.push_back(w);
      }
    }
    vehicle_ = world_.CreateVehicle(vehicle);
  }

  void Step() {
    VehicleBody car = world_.Vehicle(vehicle_);
    const float kmh = car.Speed() * 3.6f;
    VehicleInput input;
    // Stands in for the controller's maximumSpeed of 60 with a plain cut-off: at 15 m/s (54 km/h)
    // the full force applies, at 16 m/s (57.6 km/h) none.
    input.engineForce = kmh < 57.0f ? kEngineForce : 0.0f;
    // 35 degrees times 0.3 is 10.5 degrees, handed over in radians.
    input.steering = glm::radians(35.0f * kSteer);
    car.SetInput(input);
    world_.Step(kDt);
    world_.DrainTriggerEvents(triggers_);
    world_.DrainContactEvents(contacts_);
  }
  int AwakeBodies() const { return world_.AwakeBodyCount(); }

 private:
  PhysicsWorld world_;
  VehicleId vehicle_;
  std::vector<TriggerEvent> triggers_;
  std::vector<ContactEvent> contacts_;
};

// Runs ahead of the timed loop, so neither building the level nor settling it is counted. Google
// Benchmark may call a benchmark function several times while choosing its iteration count, and
// each call builds and warms a fresh level.
template <class Level>
void WarmUp(Level& level) {
  for (int i = 0; i < kWarmUpSteps; ++i) level.Step();
}

void BM_EngineLevelStep(benchmark::State& state) {
  EngineLevel level;
  WarmUp(level);
  for (auto _ : state) level.Step();
  // Read once after the last step. If the two levels' awake counts differ, they were not
  // simulating the same load and their times are not comparable.
  state.counters["awake"] = level.AwakeBodies();
}
BENCHMARK(BM_EngineLevelStep)->Unit(benchmark::kMicrosecond);

void BM_BareLevelStep(benchmark::State& state) {
  BareLevel level;
  WarmUp(level);
  for (auto _ : state) level.Step();
  state.counters["awake"] = level.AwakeBodies();
}
BENCHMARK(BM_BareLevelStep)->Unit(benchmark::kMicrosecond);

// Both levels stepped in turn within one run, so that machine noise hits both alike.
void BM_EngineVsBare(benchmark::State& state) {
  EngineLevel engine;
  BareLevel bare;
  WarmUp(engine);
  WarmUp(bare);
  using Clock = std::chrono::steady_clock;
  Clock::duration engineTime{};
  Clock::duration bareTime{};
  int64_t steps = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.Step();
    // One reading both ends the engine's share and starts the bare one, so no time falls between
    // them.
    const auto t1 = Clock::now();
    bare.Step();
    const auto t2 = Clock::now();
    engineTime += t1 - t0;
    bareTime += t2 - t1;
    ++steps;
  }
  // The time Google Benchmark itself reports covers both steps together; only these counters
  // separate them. The division relies on the loop having run at least once.
  const double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / steps;
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / steps;
  state.counters["engine_us"] = engineUs;
  state.counters["bare_us"] = bareUs;
  // 1.0 would mean the engine layer adds nothing; 150 us against 100 us gives 1.5.
  state.counters["ratio"] = engineUs / bareUs;
  state.counters["engine_awake"] = engine.AwakeBodies();
  state.counters["bare_awake"] = bare.AwakeBodies();
}
BENCHMARK(BM_EngineVsBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
