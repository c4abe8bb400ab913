// Cost of one 0.02 s step of a level-sized world through the physics server, against a bare
// Bullet world holding the same bodies and stepped the same way (one substep per call, the same
// trigger read-back and ray casts). Counters: server_us and bare_us per step, and their ratio.
//
// The world: a 9,800-triangle ground mesh, one raycast vehicle driving in a circle, 50 boxes,
// 20 kinematic cars on circular paths, 30 trigger volumes and 10 downward ray casts per step.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/physics_world.h"

namespace {

// Builds the same scene twice, once through rc::PhysicsWorld and once directly on Bullet, and
// times a step of each. Both worlds take their sizes and poses from the shared constants and
// position functions, so a change there reaches both, while shape sizes and vehicle settings are
// written out in each constructor and have to be changed in pairs. A step advances the clock,
// moves the kinematic cars, simulates, reads the triggers and casts the rays, in that order. The
// benchmarks warm a world up before timing it, and the last one alternates the two worlds.
constexpr float kDt = 0.02f;
constexpr int kGridCells = 70;     // 70 x 70 cells, two triangles each: 9,800 triangles
constexpr float kCellSize = 2.0f;  // m
constexpr int kBoxes = 50;
constexpr int kKinematicCars = 20;
constexpr int kTriggers = 30;
constexpr int kRays = 10;
constexpr int kWarmUpSteps = 250;            // 5 s: the boxes have landed and settled
constexpr float kChassisMass = 1200.0f;      // kg
constexpr float kSleepLinearSpeed = 0.05f;   // m/s, as the server sets
constexpr float kSleepAngularSpeed = 0.05f;  // rad/s

struct GroundData {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
};

// Lays out 71 x 71 vertices, row by row along z, spanning -70 to 70 m on both axes. The sine
// product keeps heights within 0.15 m of zero, so the ground is uneven but nearly flat.
GroundData MakeGround() {
  GroundData g;
  const float half = kGridCells * kCellSize * 0.5f;
  for (int z = 0; z <= kGridCells; ++z) {
    for (int x = 0; x <= kGridCells; ++x) {
      const float px = x * kCellSize - half;
      const float pz = z * kCellSize - half;
      g.vertices.push_back({px, 0.15f * std::sin(px * 0.2f) * std::cos(pz * 0.2f), pz});
    }
  }
  const uint32_t row = kGridCells + 1;
  for (uint32_t z = 0; z < kGridCells; ++z) {
    for (uint32_t x = 0; x < kGridCells; ++x) {
      const uint32_t i = z * row + x;
      // Splits a cell into two triangles wound so that their normals point up. For the first cell,
      // i is 0 and row is 71, giving (0, 71, 1) and (1, 71, 72).
      g.indices.insert(g.indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
    }
  }
  return g;
}

// Ten boxes to a row, 4 m apart: box 0 is at x -20, z 20 and box 49 at x 16, z 36. With a half
// height of 0.4 m their undersides start at 0.4 m, above the highest ground, so they drop during
// the warm-up.
glm::vec3 BoxPosition(int i) {
  return {-20.0f + (i % 10) * 4.0f, 0.8f, 20.0f + (i / 10) * 4.0f};
}
// Six columns and five rows, from (-45, -40) to (45, 40) in x and z. At a half height of 2 m the
// volumes reach from y -1 to 3, so the ground runs through them.
glm::vec3 TriggerPosition(int i) {
  return {-45.0f + (i % 6) * 18.0f, 1.0f, -40.0f + (i / 6) * 20.0f};
}
// Rays start 20 m up and are 40 m long in both worlds, so they end at y -20, well below the
// ground.
glm::vec3 RayOrigin(int i) {
  return {-30.0f + i * 6.0f, 20.0f, 5.0f * (i % 3)};
}

// Kinematic car i at time t: a 30 m circle, each car a slice ahead of the last.
glm::vec3 CarPosition(int i, float t) {
  const float angle = 0.3f * t + i * (6.2831853f / kKinematicCars);
  return {30.0f * std::cos(angle), 1.0f, 30.0f * std::sin(angle)};
}
// Uses the same angle as CarPosition, negated, so that the car's long z axis follows the circle.
// At angle 0 the car is at x 30 moving towards +z, and the rotation is the identity.
glm::quat CarRotation(int i, float t) {
  const float angle = 0.3f * t + i * (6.2831853f / kKinematicCars);
  return glm::angleAxis(-angle, glm::vec3(0, 1, 0));
}

struct WheelSpot {
  float x, z;
  bool front;
};
// Positions are relative to the chassis centre, with the front at +z. BareWorld also uses the
// index in this array as Bullet's wheel index, so wheels must be added in this order.
constexpr WheelSpot kWheels[] = {
    {-0.8f, 1.4f, true}, {0.8f, 1.4f, true}, {-0.8f, -1.4f, false}, {0.8f, -1.4f, false}};

// ---- Through the server ----------------------------------------------------------------

class ServerWorld {
 public:
  ServerWorld() : ground_(MakeGround()) {
    rc::ColliderDef ground;
    ground.shape =
        rc::MeshShape{std::make_shared<rc::TriangleMesh>(ground_.vertices, ground_.indices)};
    world_.CreateCollider(ground);
    for (int i = 0; i < kBoxes; ++i) AddBody(BoxPosition(i), {0.4f, 0.4f, 0.4f}, 20.0f, false);
    for (int i = 0; i < kKinematicCars; ++i) {
      cars_.push_back(AddBody(CarPosition(i, 0), {0.9f, 0.7f, 2.0f}, 1000.0f, true));
    }
    for (int i = 0; i < kTriggers; ++i) {
      rc::ColliderDef trigger;
      trigger.shape = rc::BoxShape{{3.0f, 2.0f, 3.0f}};
      trigger.pose.position = TriggerPosition(i);
      trigger.trigger = true;
      world_.CreateCollider(trigger);
    }
    const rc::BodyId chassis = AddBody({0, 1.0f, -10.0f}, {0.9f, 0.3f, 2.0f}, kChassisMass, false);
    rc::VehicleDef vehicle;
    vehicle.chassis = chassis;
    for (const WheelSpot& w : kWheels) {
      rc::WheelDef wheel;
      wheel.position = {w.x, -0.1f, w.z};
      wheel.radius = 0.35f;
      wheel.steerable = w.front;
      wheel.powered = !w.front;
      vehicle.wheels.push_back(wheel);
    }
    vehicle_ = world_.CreateVehicle(vehicle);
    // Set once, as Step never touches the input. BareWorld matches it with 1000 on each of its two
    // rear wheels, 2000 in all, and the same 0.25 of steering in front.
    world_.Vehicle(vehicle_).SetInput(rc::VehicleInput{2000.0f, 0.0f, 0.25f, false});
  }

  void Step() {
    // The clock moves first, so the cars are sent to where they should be at the end of this step:
    // the first call targets t = 0.02.
    time_ += kDt;
    for (int i = 0; i < kKinematicCars; ++i) {
      world_.Body(cars_[i]).MoveKinematic({CarPosition(i, time_), CarRotation(i, time_)});
    }
    world_.Step(kDt);
    world_.DrainTriggerEvents(triggers_);
    world_.DrainContactEvents(contacts_);
    rc::RayCastInput ray;
    ray.direction = {0, -1, 0};
    ray.maxDistance = 40.0f;
    for (int i = 0; i < kRays; ++i) {
      ray.origin = RayOrigin(i);
      benchmark::DoNotOptimize(world_.RayCast(ray));
    }
  }

  size_t TriggerEvents() const { return triggers_.size(); }
  int AwakeBodies() const { return world_.AwakeBodyCount(); }

 private:
  // The body has to exist before its collider, which refers to it by id. The ground and the
  // triggers skip this helper and set no body.
  rc::BodyId AddBody(glm::vec3 position, glm::vec3 half, float mass, bool kinematic) {
    rc::BodyDef def;
    def.pose.position = position;
    def.mass = mass;
    def.kinematic = kinematic;
    const rc::BodyId id = world_.CreateBody(def);
    rc::ColliderDef box;
    box.body = id;
    box.shape = rc::BoxShape{half};
    world_.CreateCollider(box);
    return id;
  }

  GroundData ground_;
  rc::PhysicsWorld world_;
  std::vector<rc::BodyId> cars_;
  rc::VehicleId vehicle_;
  std::vector<rc::TriggerEvent> triggers_;
  std::vector<rc::ContactEvent> contacts_;
  float time_ = 0.0f;
};

// ---- Bare Bullet -----------------------------------------------------------------------

btVector3 Bt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}

class BareWorld {
 public:
  BareWorld() : ground_(MakeGround()) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active objects only, so boxes that have gone to sleep
    // drop out of that work.
    world_.setForceUpdateAllAabbs(false);
    // Bullet reads the vertices and indices in place, without copying them, so ground_ must stay
    // alive and unresized as long as the mesh. The cast to btScalar needs a Bullet built with
    // single precision.
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(ground_.indices.size() / 3),
        reinterpret_cast<int*>(ground_.indices.data()), 3 * sizeof(uint32_t),
        static_cast<int>(ground_.vertices.size()),
        reinterpret_cast<btScalar*>(ground_.vertices.data()), sizeof(glm::vec3));
    shapes_.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true));
    AddBody(shapes_.back().get(), {0, 0, 0}, 0.0f);

    // One shape serves all the bodies of a kind. shapes_.back() means this box only until the next
    // push_back, so the bodies using it are added before then.
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f)));
    for (int i = 0; i < kBoxes; ++i) AddBody(shapes_.back().get(), BoxPosition(i), 20.0f);

    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.7f, 2.0f)));
    for (int i = 0; i < kKinematicCars; ++i) {
      btRigidBody* car = AddBody(shapes_.back().get(), CarPosition(i, 0), 0.0f);
      car->setCollisionFlags(car->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // addRigidBody puts a body of zero mass to sleep, so this must follow AddBody. Bullet works
      // out a kinematic body's velocity from its moves only while the body is awake.
      car->setActivationState(DISABLE_DEACTIVATION);
      cars_.push_back(car);
    }

    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(3.0f, 2.0f, 3.0f)));
    for (int i = 0; i < kTriggers; ++i) {
      auto trigger = std::make_unique<btCollisionObject>();
      trigger->setCollisionShape(shapes_.back().get());
      trigger->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(TriggerPosition(i))));
      // With no contact response, overlaps still produce contact points for ReadTriggers but push
      // nothing away.
      trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Bullet files bodies of zero mass under StaticFilter, so this mask leaves out the ground
      // and also the kinematic cars. Without it, the ground would touch the trigger volumes at
      // every step.
      world_.addCollisionObject(trigger.get(), btBroadphaseProxy::SensorTrigger,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      triggers_.push_back(std::move(trigger));
    }

    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.0f)));
    btRigidBody* chassis = AddBody(shapes_.back().get(), {0, 1.0f, -10.0f}, kChassisMass);
    // Keeps the chassis from falling asleep, which would stop the vehicle.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
    btRaycastVehicle::btVehicleTuning tuning;
    // btRaycastVehicle multiplies its suspension force by the chassis mass, so the spring and
    // damping values are divided by it here: 35000 / 1200 is about 29.2.
    tuning.m_suspensionStiffness = 35000.0f / kChassisMass;
    tuning.m_suspensionDamping = 4500.0f / kChassisMass;
    tuning.m_suspensionCompression = 4500.0f / kChassisMass;
    tuning.m_frictionSlip = 2.0f;
    tuning.m_maxSuspensionForce = 1.0e6f;
    tuning.m_maxSuspensionTravelCm = 30.0f;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    // Axis indices for right, up and forward: x, y and z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (const WheelSpot& w : kWheels) {
      btWheelInfo& info = vehicle_->addWheel(btVector3(w.x, -0.1f, w.z), btVector3(0, -1, 0),
                                             btVector3(-1, 0, 0), 0.3f, 0.35f, tuning, w.front);
      info.m_rollInfluence = 0.1f;
    }
    // As an action, the vehicle is updated inside stepSimulation, so Step needs no call for it.
    world_.addAction(vehicle_.get());
    for (int i = 0; i < 4; ++i) {
      vehicle_->setSteeringValue(kWheels[i].front ? 0.25f : 0.0f, i);
      vehicle_->applyEngineForce(kWheels[i].front ? 0.0f : 1000.0f, i);
    }
  }

  // vehicle_ is destroyed before world_, so it is taken off the world's action list first. Objects
  // are removed from the end because each removal shrinks the array being walked.
  ~BareWorld() {
    world_.removeAction(vehicle_.get());
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
      world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }
  }

  int AwakeBodies() const {
    int awake = 0;
    for (const auto& body : bodies_) {
      // The cars never deactivate and would always count, so kinematic bodies are left out. The
      // chassis does count, which makes the lowest result 1 and the highest 51.
      awake += !body->isStaticOrKinematicObject() && body->isActive() ? 1 : 0;
    }
    return awake;
  }

  void Step() {
    time_ += kDt;
    for (int i = 0; i < kKinematicCars; ++i) {
      const glm::quat q = CarRotation(i, time_);
      cars_[i]->setWorldTransform(
          btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(CarPosition(i, time_))));
    }
    // Zero as the substep limit selects Bullet's variable step, which simulates exactly one step
    // of kDt instead of saving up time.
    world_.stepSimulation(kDt, 0, kDt);
    ReadTriggers();
    for (int i = 0; i < kRays; ++i) {
      const btVector3 from = Bt(RayOrigin(i));
      const btVector3 to = from - btVector3(0, 40.0f, 0);
      btCollisionWorld::ClosestRayResultCallback hit(from, to);
      world_.rayTest(from, to, hit);
      benchmark::DoNotOptimize(hit.m_hitPointWorld);
    }
  }

 private:
  // A mass of zero keeps the inertia at zero and makes the body static. With no motion state,
  // poses are read and written on the body itself, as Step does for the cars.
  btRigidBody* AddBody(btCollisionShape* shape, glm::vec3 position, float mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(Bt(position));
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    // The server's sleep thresholds, and a friction whose Bullet product matches the server's
    // mean of 0.6, so that the same bodies settle and sleep alike.
    bodies_.back()->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    bodies_.back()->setFriction(std::sqrt(0.6f));
    world_.addRigidBody(bodies_.back().get());
    return bodies_.back().get();
  }

  void ReadTriggers() {
    overlaps_.clear();
    const int count = dispatcher_.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      const bool sensor =
          !m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse();
      if (!sensor) continue;
      for (int p = 0; p < m->getNumContacts(); ++p) {
        // Bullet keeps contact points for pairs that are close but still apart, with a positive
        // distance. Only touching or overlapping pairs count, and each manifold is recorded once
        // at most.
        if (m->getContactPoint(p).getDistance() <= 0) {
          overlaps_.push_back({m->getBody0(), m->getBody1()});
          break;
        }
      }
    }
  }

  // Declaration order matters here, since members are destroyed in reverse: the world goes before
  // the bodies, the bodies before their shapes, and the mesh before the ground data it points
  // into.
  GroundData ground_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> triggers_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> overlaps_;
  std::vector<btRigidBody*> cars_;
  float time_ = 0.0f;
};

// Called before the timed loop, so the cost of boxes falling and settling stays out of the
// results.
template <class World>
void WarmUp(World& world) {
  for (int i = 0; i < kWarmUpSteps; ++i) world.Step();
}

void BM_ServerStep(benchmark::State& state) {
  ServerWorld world;
  WarmUp(world);
  for (auto _ : state) world.Step();
  state.counters["trigger_events"] = static_cast<double>(world.TriggerEvents());
  state.counters["awake"] = world.AwakeBodies();
}
BENCHMARK(BM_ServerStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld world;
  WarmUp(world);
  for (auto _ : state) world.Step();
  state.counters["awake"] = world.AwakeBodies();
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn within one run, so that machine noise hits both alike.
void BM_ServerVsBare(benchmark::State& state) {
  ServerWorld server;
  BareWorld bare;
  WarmUp(server);
  WarmUp(bare);
  using Clock = std::chrono::steady_clock;
  Clock::duration serverTime{};
  Clock::duration bareTime{};
  int64_t steps = 0;
  // The library's own time covers both steps together, so the clock readings split it. The middle
  // reading ends one interval and starts the other, leaving no gap between them.
  for (auto _ : state) {
    const auto t0 = Clock::now();
    server.Step();
    const auto t1 = Clock::now();
    bare.Step();
    const auto t2 = Clock::now();
    serverTime += t1 - t0;
    bareTime += t2 - t1;
    ++steps;
  }
  const double serverUs = std::chrono::duration<double, std::micro>(serverTime).count() / steps;
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / steps;
  state.counters["server_us"] = serverUs;
  state.counters["bare_us"] = bareUs;
  state.counters["ratio"] = serverUs / bareUs;
  // The awake counts show whether both worlds were simulating a similar load, without which the
  // ratio would say little.
  state.counters["server_awake"] = server.AwakeBodies();
  state.counters["bare_awake"] = bare.AwakeBodies();
}
BENCHMARK(BM_ServerVsBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
