// The first level as the game runs it, headless, against bare physics.
//
// BM_LevelStepVsBare: one 0.02 s fixed step of the TownStreets level with its vehicle driving
// down the main street under the player's held W key — the whole frame of the game (input,
// every component, the physics service, trigger dispatch, sequences) — against a bare physics
// server holding copies of the same bodies and colliders (asleep where the game's are), stepped
// the same way (the kinematic bodies moved where the game moved them, the vehicle given the
// game vehicle's inputs, one step, the trigger and contact events drained). Counters: game_us
// (the whole frame) and bare_us per step and their ratio; fixed_us, the frame's fixed step
// alone (FixedUpdate, physics, its messages and sequences), and fixed_ratio to bare_us; the
// awake bodies of each.
//
// BM_TownStepVsBare: the same for the busiest passenger town, DoubleDeckerRoute: 20 traffic cars
// on their paths, 30 pedestrians walking the pavements, a crossing group and 4 signals, the bus
// driven up the avenue to its first stop.
//
// BM_HeadlessGame: the whole program's game from the boot scene through the gameplay scene
// at 1/60 s frames, the level driven by a held W: simulated seconds per wall-clock second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/game_services.h"
#include "core/game_manager.h"
#include "core/static_variables.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/input/input_service.h"
#include "platform/physics/physics_service.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using namespace roadcrew;
using S = StaticVariables;

constexpr float kStep = 0.02f;  // s: one frame of exactly one fixed step
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr int kWarmUpSteps = 150;  // 3 s: settled and under way

/// The game over its content folder with the services a headless run of the program starts.
class Game {
 public:
  Game() {
    store_ = rc::Store::OpenInMemory();
    rc::Prefs::Bind(store_.get());
    device_ = std::make_unique<rc::Device>();
    rc::Device::Bind(device_.get());
    rc::Random::Seed(1);
    const std::filesystem::path content = std::filesystem::path(RC_SOURCE_DIR) / "content";
    engine_ = std::make_unique<rc::Engine>(content);
    data_ =
        std::filesystem::temp_directory_path() / ("rc-level-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data_);
    GameServicesOptions options;
    options.contentRoot = content;
    options.dataFolder = data_;
    std::string error;
    services_ = GameServices::Start(*engine_, options, error);
    if (!services_) throw std::runtime_error(error);
    if (engine_->Scenes().LoadBuildList()) throw std::runtime_error("no build list");
  }
  ~Game() {
    engine_.reset();
    services_.reset();
    std::filesystem::remove_all(data_);
    rc::VehicleController::SetActivePlayerVehicle(nullptr);
    rc::Prefs::Bind(nullptr);
    rc::Device::Bind(nullptr);
  }

  /// The gameplay scene on `level`, straight into driving, W held.
  void OpenLevel(int level) {
    store_->SetInt(S::directGameplay, 1);
    store_->SetInt(S::numOfUnlockedLevels, level);
    store_->SetInt(S::currentLevelPrefs, level);
    store_->SetInt(S::comingFromSpash, 0);
    store_->SetInt(S::privacyPolicyShown, 1);
    if (engine_->Scenes().LoadSceneNow("Gameplay")) throw std::runtime_error("no gameplay scene");
    HoldGas();
  }
  void OpenBoot() {
    if (engine_->Scenes().LoadSceneNow("boot")) throw std::runtime_error("no boot scene");
    HoldGas();
  }
  void HoldGas() { rc::Input::Inject(rc::InputEvent::KeyDown(rc::Key::W)); }
  void Frame(double seconds) { engine_->RunFrame(seconds); }
  /// Wall seconds of the last frame's fixed steps.
  double FixedStepSeconds() const { return engine_->LastFixedStepsWallSeconds(); }

  rc::PhysicsService& Physics() { return *rc::PhysicsService::Current(); }

 private:
  std::unique_ptr<rc::Store> store_;
  std::unique_ptr<rc::Device> device_;
  std::unique_ptr<rc::Engine> engine_;
  std::filesystem::path data_;
  std::unique_ptr<GameServices> services_;
};

/// Copies of the game's bodies, colliders and player vehicle on a bare physics server: the same
/// shapes (the very triangle meshes), poses, velocities, materials, constraints, layer matrix and
/// sleeping state, and every vehicle with the game's wheels. Every step the kinematic bodies that
/// moved in the game move the same way in the copy, and each vehicle gets its game twin's inputs,
/// so that both step the same bodies doing the same things.
class BareCopy {
 public:
  explicit BareCopy(Game& game) : source_(game.Physics().Server()) {
    for (int a = 0; a < rc::kLayerCount; ++a) {
      for (int b = a; b < rc::kLayerCount; ++b) {
        world_.SetLayerCollision(a, b, source_.LayersCollide(a, b));
      }
    }
    world_.SetGravity(source_.Gravity());
    std::unordered_map<uint64_t, rc::BodyId> bodies;  // source body id bits -> copy
    std::vector<std::pair<rc::BodyId, rc::BodyId>> asleep;
    for (rc::Rigidbody* rb : rc::FindObjectsOfType<rc::Rigidbody>()) {
      const rc::BodyId id = rb->Id();
      if (id.IsNull()) continue;
      rc::PhysicsBody body = source_.Body(id);
      rc::BodyDef def;
      def.pose = body.GetPose();
      def.velocity = body.Velocity();
      def.angularVelocity = body.AngularVelocity();
      def.mass = body.Mass();
      def.drag = body.Drag();
      def.angularDrag = body.AngularDrag();
      def.centerOfMass = body.CenterOfMass();
      def.constraints = body.Constraints();
      def.kinematic = body.IsKinematic();
      def.useGravity = body.UsesGravity();
      def.interpolate = body.Interpolates();
      const rc::BodyId copy = world_.CreateBody(def);
      bodies[id.Packed()] = copy;
      if (def.kinematic) kinematic_.push_back({id, copy, def.pose});
      if (!def.kinematic && !body.IsAwake()) asleep.emplace_back(id, copy);
    }
    for (rc::Collider* c : rc::FindObjectsOfType<rc::Collider>()) {
      const rc::ColliderId id = c->Id();
      if (id.IsNull() || !source_.IsAlive(id)) continue;
      rc::PhysicsCollider collider = source_.Collider(id);
      rc::ColliderDef def;
      def.shape = collider.Shape();
      const rc::BodyId owner = collider.Body();
      def.body = owner.IsNull() ? rc::BodyId{} : bodies[owner.Packed()];
      def.pose = owner.IsNull() ? collider.WorldPose() : collider.LocalPose();
      def.trigger = collider.IsTrigger();
      def.enabled = collider.IsEnabled();
      def.layer = collider.Layer();
      def.friction = collider.Friction();
      def.restitution = collider.Restitution();
      world_.CreateCollider(def);
    }
    // Bodies at rest in the game start at rest in the copy, after their colliders are on.
    for (const auto& [id, copy] : asleep) world_.Body(copy).Sleep();

    // Every vehicle, parked ones too: their wheels cast rays and push every step.
    for (rc::VehicleController* car : rc::FindObjectsOfType<rc::VehicleController>()) {
      const rc::VehicleId id = car->PhysicsVehicle();
      if (id.IsNull() || !source_.IsAlive(id)) continue;
      rc::VehicleBody source = source_.Vehicle(id);
      rc::VehicleDef vehicle;
      vehicle.chassis = bodies[source.Chassis().Packed()];
      vehicle.handbrakeForce = std::max(car->handbrakeForce, 0.0f);
      for (int i = 0; i < source.WheelCount(); ++i) vehicle.wheels.push_back(source.Wheel(i));
      vehicles_.push_back({id, world_.CreateVehicle(vehicle), source.Input()});
    }
    if (vehicles_.empty()) throw std::runtime_error("no vehicle");
  }

  /// Reads what the game's last step did to its kinematic bodies and its vehicle (outside the
  /// timed part).
  void Follow() {
    for (Kinematic& k : kinematic_) {
      k.target.reset();
      if (!source_.IsAlive(k.source)) continue;
      const rc::Pose pose = source_.Body(k.source).GetPose();
      if (pose.position == k.last.position && pose.rotation == k.last.rotation) continue;
      k.target = pose;
      k.last = pose;
    }
    for (Car& car : vehicles_) {
      if (source_.IsAlive(car.source)) car.input = source_.Vehicle(car.source).Input();
    }
  }

  void Step() {
    for (const Kinematic& k : kinematic_) {
      if (k.target) world_.Body(k.copy).MoveKinematic(*k.target);
    }
    for (const Car& car : vehicles_) world_.Vehicle(car.copy).SetInput(car.input);
    world_.Step(kStep);
    world_.DrainTriggerEvents(triggers_);
    world_.DrainContactEvents(contacts_);
  }
  int AwakeBodies() const { return world_.AwakeBodyCount(); }

 private:
  struct Kinematic {
    rc::BodyId source;
    rc::BodyId copy;
    rc::Pose last;
    std::optional<rc::Pose> target;
  };

  struct Car {
    rc::VehicleId source;
    rc::VehicleId copy;
    rc::VehicleInput input;
  };

  rc::PhysicsWorld& source_;
  rc::PhysicsWorld world_;
  std::vector<Kinematic> kinematic_;
  std::vector<Car> vehicles_;
  std::vector<rc::TriggerEvent> triggers_;
  std::vector<rc::ContactEvent> contacts_;
};

/// The number of `name` ("levels/DoubleDeckerRoute") in the game's level list.
int ListedLevel(const std::string& name) {
  std::ifstream in(std::filesystem::path(RC_SOURCE_DIR) / "content/gameplay/world.json");
  const nlohmann::json world = nlohmann::json::parse(in, nullptr, false);
  std::function<int(const nlohmann::json&)> find = [&](const nlohmann::json& j) -> int {
    if (j.is_object()) {
      if (auto it = j.find("allLevels"); it != j.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
          if ((*it)[i] == name) return static_cast<int>(i);
        }
        return -1;
      }
      for (const auto& [key, value] : j.items()) {
        if (const int n = find(value); n >= 0) return n;
      }
    } else if (j.is_array()) {
      for (const auto& value : j) {
        if (const int n = find(value); n >= 0) return n;
      }
    }
    return -1;
  };
  const int level = find(world);
  if (level < 1) throw std::runtime_error(name + " is not in the level list");
  return level;
}

void StepVsBare(benchmark::State& state, int level) {
  Game game;
  game.OpenLevel(level);
  for (int i = 0; i < kWarmUpSteps; ++i) game.Frame(kStep);
  BareCopy bare(game);
  using Clock = std::chrono::steady_clock;
  Clock::duration gameTime{};
  Clock::duration bareTime{};
  double fixedSeconds = 0.0;
  int64_t steps = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    game.Frame(kStep);
    fixedSeconds += game.FixedStepSeconds();
    const auto t1 = Clock::now();
    bare.Follow();
    const auto t2 = Clock::now();
    bare.Step();
    const auto t3 = Clock::now();
    gameTime += t1 - t0;
    bareTime += t3 - t2;
    ++steps;
  }
  const double gameUs = std::chrono::duration<double, std::micro>(gameTime).count() / steps;
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / steps;
  state.counters["game_us"] = gameUs;
  state.counters["bare_us"] = bareUs;
  state.counters["ratio"] = gameUs / bareUs;
  const double fixedUs = fixedSeconds * 1e6 / static_cast<double>(steps);
  state.counters["fixed_us"] = fixedUs;
  state.counters["fixed_ratio"] = fixedUs / bareUs;
  state.counters["game_awake"] = game.Physics().Server().AwakeBodyCount();
  state.counters["bare_awake"] = bare.AwakeBodies();
}
void BM_LevelStepVsBare(benchmark::State& state) {
  StepVsBare(state, 1);
}
BENCHMARK(BM_LevelStepVsBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_TownStepVsBare(benchmark::State& state) {
  StepVsBare(state, ListedLevel("levels/DoubleDeckerRoute"));
}
BENCHMARK(BM_TownStepVsBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_HeadlessGame(benchmark::State& state) {
  constexpr double kSimulated = 60.0;  // s: boot, the level's start-up and driving
  double simulated = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    Game game;
    const auto t0 = std::chrono::steady_clock::now();
    game.OpenBoot();
    for (double t = 0.0; t < kSimulated; t += kHeadlessFrame) game.Frame(kHeadlessFrame);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += kSimulated;
  }
  state.counters["realtime_x"] = simulated / wall;
}
BENCHMARK(BM_HeadlessGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
