// The physics components over the engine: content-built bodies and colliders, messages,
// run-time changes, ray casts, interpolation and the settings file.

#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"
#include "platform/time/clock.h"

namespace rc::test {

// Content may set only these two switches. The events list is left out, as the handlers fill it at
// run time.
void MessageLog::Describe(TypeBuilder<MessageLog>& t) {
  t.Field("destroyOtherOnEnter", &MessageLog::destroyOtherOnEnter)
      .Field("deactivateSelfOnEnter", &MessageLog::deactivateSelfOnEnter);
}
// Registration is what lets content name the type, as kVolume and kCar do with "type":
// "MessageLog".
RC_REGISTER_COMPONENT(MessageLog)

void MessageLog::OnTriggerEnter(Collider& other) {
  // Logged before anything is destroyed: the line needs the other object's name and tag, which are
  // gone after DestroyImmediate.
  Log("TriggerEnter", other.gameObject());
  if (destroyOtherOnEnter) {
    // Goes up to the body's object, so touching the car's Cab would still remove the whole car. A
    // static collider has no body, so its own object is taken.
    GameObject& root =
        other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    // From here on `other` may dangle, so nothing below may use it.
    DestroyImmediate(&root);
  }
  if (deactivateSelfOnEnter) gameObject().SetActive(false);
}

// rfind with position 0 matches only at the start of an entry, so "TriggerEnter" counts
// "TriggerEnter:Car:Player". End the prefix with ':' to match a whole object name; an empty prefix
// counts every entry.
int MessageLog::Count(const std::string& prefix) const {
  return static_cast<int>(std::count_if(
      events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

// Keeps the enters and exits in the order they arrived and drops the stays, whose number depends
// on how many steps ran. The search covers the whole entry, so an object or tag with "Stay" in its
// name would be dropped too.
std::vector<std::string> MessageLog::Changes() const {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    if (e.find("Stay") == std::string::npos) out.push_back(e);
  }
  return out;
}

namespace {

// The box is 1 m high and centred at y = -0.5, so its top is at y = 0 and a unit box lying on it
// has its centre at 0.5.
constexpr const char* kGround = R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]}]})";

// Spans x -2 to 2, y -1 to 3 and z 9 to 11. With no Rigidbody it is static, so a body has to come
// to it for messages to arise.
constexpr const char* kVolume = R"({"objects": [{"name": "Volume", "tag": "Checkpoint",
  "position": [0, 1, 10],
  "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 2]},
                 {"type": "MessageLog"}]}]})";

// A body of two colliders (its root and a child), gliding along +z with gravity off.
constexpr const char* kCar = R"({"objects": [{"name": "Car", "tag": "Player", "position": [0, 1, 0],
  "components": [{"type": "Rigidbody", "mass": 1000, "useGravity": false},
                 {"type": "BoxCollider", "size": [1.5, 1, 3]},
                 {"type": "MessageLog"}],
  "children": [{"name": "Cab", "position": [0, 0.8, 0.5],
                "components": [{"type": "BoxCollider", "size": [1.2, 0.6, 1]}]}]}]})";

}  // namespace

// The box starts tilted, so a centre height of 0.5 also shows that it has settled flat on a face
// and not on an edge.
TEST_F(PhysicsTest, BoxFromContentFallsAndComesToRestOnTheGround) {
  Spawn("ground", kGround);
  GameObject* box = Spawn("box", R"({"objects": [{"name": "Box", "position": [0, 3, 0],
    "rotation": [10, 20, 5],
    "components": [{"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider"}]}]})");
  ASSERT_NE(box, nullptr);
  RunFor(4.0);
  auto* rb = box->GetComponent<Rigidbody>();
  EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  EXPECT_TRUE(rb->IsSleeping());
  // The transform shows the body's pose.
  EXPECT_EQ(box->transform().Position(), rb->position());
}

TEST_F(PhysicsTest, TriggerMessagesArriveOncePerBodyWithTheOtherColliderAndTag) {
  GameObject* volume = Spawn("volume", kVolume);
  GameObject* car = Spawn("car", kCar);
  // At 10 m/s the car's front (1.5 m ahead of its centre) reaches z = 9 after 0.75 s and its rear
  // leaves z = 11 after 1.25 s, so 2.5 s covers both the enter and the exit.
  car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
  RunFor(2.5);
  auto* volumeLog = volume->GetComponent<MessageLog>();
  auto* carLog = car->GetComponent<MessageLog>();
  // The volume names the car's lowest collider's object; the car side hears the volume.
  ASSERT_EQ(volumeLog->Changes().size(), 2u);
  // The first 13 characters are "TriggerEnter:". The object name after them is left open and only
  // the tag is checked.
  EXPECT_EQ(volumeLog->Changes()[0].substr(0, 13), "TriggerEnter:");
  EXPECT_NE(volumeLog->Changes()[0].find(":Player"), std::string::npos);
  EXPECT_EQ(volumeLog->Changes()[1].substr(0, 12), "TriggerExit:");
  EXPECT_EQ(carLog->Changes(), (std::vector<std::string>{"TriggerEnter:Volume:Checkpoint",
                                                         "TriggerExit:Volume:Checkpoint"}));
  // Changes() leaves stays out, so they need a check of their own.
  EXPECT_GT(carLog->Count("TriggerStay:Volume"), 0);
}

// Where both sides are triggers, or one body carries two volumes over the same collider, the
// step holds an event for each trigger: each receiver still hears of a collider once a step.
TEST_F(PhysicsTest, EachReceiverHearsOfAColliderOnceAStep) {
  // One row of the expected result. The receiver has to be a root object, since logOf finds logs
  // by root name; the object heard of may be a child.
  struct Heard {
    const char* receiver;  // the object whose log is read
    const char* of;        // the object it hears of: one enter, then one stay a step
  };
  // Two templates spawned together, with everything their logs must show about each other.
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    std::vector<Heard> heard;
  };
  // A kinematic car with a solid box and a larger trigger sensor, standing in the volume.
  constexpr const char* kSensorCar = R"({"objects": [{"name": "Car", "position": [0, 1, 10],
    "components": [{"type": "Rigidbody", "isKinematic": true},
                   {"type": "BoxCollider", "size": [1.5, 1, 3]}, {"type": "MessageLog"}],
    "children": [{"name": "Sensor", "components": [
                   {"type": "BoxCollider", "isTrigger": true, "size": [1.8, 1.2, 3.3]}]}]}]})";
  // A kinematic rig with two trigger volumes, both over a static post.
  constexpr const char* kRig = R"({"objects": [{"name": "Rig", "position": [0, 1, 0],
    "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "MessageLog"}],
    "children": [
      {"name": "VolumeA", "position": [-0.5, 0, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
      {"name": "VolumeB", "position": [0.5, 0, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]}]}]})";
  // The post covers x -0.15 to 0.15. VolumeA covers -1.5 to 0.5 and VolumeB -0.5 to 1.5, so both
  // hold it at once, and the rig must still hear of it only once a step.
  constexpr const char* kPost = R"({"objects": [{"name": "Post", "position": [0, 1, 0],
    "components": [{"type": "BoxCollider", "size": [0.3, 2, 0.3]}, {"type": "MessageLog"}]}]})";
  const Case cases[] = {
      {"a sensor in a volume",
       kVolume,
       kSensorCar,
       {{"Car", "Volume"}, {"Volume", "Car"}, {"Volume", "Sensor"}}},
      {"two volumes of a body over a post",
       kRig,
       kPost,
       {{"Rig", "Post"}, {"Post", "VolumeA"}, {"Post", "VolumeB"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* first = Spawn("first", c.first);
    GameObject* second = Spawn("second", c.second);
    ASSERT_TRUE(first && second);
    // Any name that is not the first root's falls through to the second, so a mistyped receiver
    // would silently read the second log.
    auto logOf = [&](const std::string& name) {
      return (first->name() == name ? first : second)->GetComponent<MessageLog>();
    };
    // Lets the enter messages arrive before the baseline is taken, so the steps counted below
    // should bring stays only.
    RunFor(0.1);
    // Stays are compared with the steps that really ran, so the test doesn't depend on how frames
    // and steps line up.
    const int64_t stepsBefore = Time::Clock().FixedStepCount();
    std::vector<int> staysBefore;
    for (const Heard& h : c.heard) {
      // The closing ':' keeps a name from matching a longer one that starts the same way, as
      // "Volume" would match "VolumeA".
      staysBefore.push_back(logOf(h.receiver)->Count(std::string("TriggerStay:") + h.of + ":"));
    }
    RunFor(0.5);
    const int steps = static_cast<int>(Time::Clock().FixedStepCount() - stepsBefore);
    // Without a fair number of steps the equality below would prove little: with none, 0 stays
    // would equal 0 steps.
    ASSERT_GT(steps, 10);
    for (size_t i = 0; i < c.heard.size(); ++i) {
      const Heard& h = c.heard[i];
      SCOPED_TRACE(std::string(h.receiver) + " of " + h.of);
      MessageLog* log = logOf(h.receiver);
      EXPECT_EQ(log->Count(std::string("TriggerEnter:") + h.of + ":"), 1);
      // If 25 steps ran, 25 new stays are due. A message for each overlapping trigger pair would
      // give 50 where two pairs involve the same receiver and collider.
      EXPECT_EQ(log->Count(std::string("TriggerStay:") + h.of + ":") - staysBefore[i], steps);
    }
    // Both objects go, and a few steps run, before the next case spawns its own pair into the same
    // world.
    DestroyImmediate(first);
    DestroyImmediate(second);
    RunFor(0.1);
  }
}

// In all three cases the car object outlives its departure, so there is still a collider to name
// in the exit. DestroyingInsideAVolumeIsSafeAndStopsItsMessages covers the other situation.
TEST_F(PhysicsTest, LeavingTheWorldInsideAVolumeGivesOneExit) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*leave)(GameObject& car);
  };
  const Case cases[] = {
      {"collider disabled",
       [](GameObject& car) {
         // The car has colliders on its root and on Cab. Both must go, or the body would still
         // overlap the volume.
         for (Collider* c : car.GetComponentsInChildren<Collider>()) c->SetEnabled(false);
       }},
      {"object deactivated", [](GameObject& car) { car.SetActive(false); }},
      {"rigidbody removed",
       [](GameObject& car) { DestroyImmediate(car.GetComponent<Rigidbody>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* volume = Spawn("volume", kVolume);
    GameObject* car = Spawn("car", kCar);
    // Puts the car in the middle of the volume. It has no gravity and no velocity, so it stays
    // there until the case's own action takes it out.
    car->transform().SetPosition({0, 1, 10});
    RunFor(0.2);
    auto* log = volume->GetComponent<MessageLog>();
    ASSERT_EQ(log->Count("TriggerEnter"), 1);
    c.leave(*car);
    RunFor(0.5);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    // Stays were logged while the car was inside, so the check is that the count stops growing,
    // not that it is zero.
    const int staysAfter = log->Count("TriggerStay");
    RunFor(0.2);
    // A body that lost its Rigidbody is a static collider now: static pairs never report.
    EXPECT_EQ(log->Count("TriggerStay"), staysAfter);
    DestroyImmediate(volume);
    DestroyImmediate(car);
  }
}

TEST_F(PhysicsTest, ReenablingInsideAVolumeEntersAgain) {
  GameObject* volume = Spawn("volume", kVolume);
  GameObject* car = Spawn("car", kCar);
  car->transform().SetPosition({0, 1, 10});
  RunFor(0.1);
  // Steps run after each switch, so that the simulation sees the car gone before it comes back.
  car->SetActive(false);
  RunFor(0.1);
  car->SetActive(true);
  RunFor(0.1);
  // The body is named by one of its colliders overlapping the volume: the root or its cab.
  const auto changes = volume->GetComponent<MessageLog>()->Changes();
  // Stops the test here if an event is missing, since the lines below index the list.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0], "TriggerEnter:Car:Player");
  EXPECT_EQ(changes[1], "TriggerExit:Car:Player");
  EXPECT_EQ(changes[2].rfind("TriggerEnter:", 0), 0u);
}

TEST_F(PhysicsTest, DestroyingInsideAVolumeIsSafeAndStopsItsMessages) {
  GameObject* volume = Spawn("volume", kVolume);
  GameObject* car = Spawn("car", kCar);
  car->transform().SetPosition({0, 1, 10});
  RunFor(0.1);
  Destroy(car);
  RunFor(0.5);
  auto* log = volume->GetComponent<MessageLog>();
  // The destroyed side has no collider left to hand over, so no exit names it, and no stay.
  const int stays = log->Count("TriggerStay");
  RunFor(0.2);
  EXPECT_EQ(log->Count("TriggerStay"), stays);
  // The car's body and both its colliders are gone. The one collider left is the volume's, which
  // has no Rigidbody and so doesn't count as a body.
  EXPECT_EQ(physics_->Server().BodyCount(), 0);
  EXPECT_EQ(physics_->Server().ColliderCount(), 1);
}

// Handlers run while messages are being delivered, so the delivery must cope with a collider, a
// body or a receiver vanishing between one message and the next.
TEST_F(PhysicsTest, HandlersMayDestroyTheOtherSideOrDeactivateTheirOwn) {
  GameObject* volume = Spawn("volume", kVolume);
  volume->GetComponent<MessageLog>()->destroyOtherOnEnter = true;
  GameObject* car = Spawn("car", kCar);
  // The raw pointer can't be used once the handler has destroyed the car; the Ref turns false
  // instead.
  Ref<GameObject> carRef(car);
  car->transform().SetPosition({0, 1, 10});
  RunFor(0.2);
  EXPECT_FALSE(carRef);
  EXPECT_EQ(volume->GetComponent<MessageLog>()->Count("TriggerEnter"), 1);

  // The first volume must go, or it would destroy the second car as well.
  DestroyImmediate(volume);
  GameObject* other = Spawn("volume", kVolume);
  other->GetComponent<MessageLog>()->deactivateSelfOnEnter = true;
  GameObject* car2 = Spawn("car", kCar);
  car2->transform().SetPosition({0, 1, 10});
  RunFor(0.2);
  EXPECT_FALSE(other->activeSelf());
  // The volume switched itself off inside its own enter handler, yet the car still gets its enter
  // and then a matching exit.
  EXPECT_EQ(car2->GetComponent<MessageLog>()->Changes(),
            (std::vector<std::string>{"TriggerEnter:Volume:Checkpoint",
                                      "TriggerExit:Volume:Checkpoint"}));
}

TEST_F(PhysicsTest, CollisionMessagesNameTheOtherObject) {
  GameObject* ground = Spawn("ground", kGround);
  // The ground's content has no log, so one is added here to hear the collision from the static
  // side.
  ground->AddComponent<MessageLog>();
  GameObject* box = Spawn("box", R"({"objects": [{"name": "Crate", "tag": "MovableProp",
    "position": [0, 2, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "MessageLog"}]}]})");
  // The crate's underside starts at y = 1.5, which takes a little over half a second to fall. The
  // rest of the time would show up any repeated enter from a bounce.
  RunFor(1.0);
  EXPECT_EQ(box->GetComponent<MessageLog>()->Changes(),
            std::vector<std::string>{"CollisionEnter:Ground:Untagged"});
  EXPECT_EQ(ground->GetComponent<MessageLog>()->Changes(),
            std::vector<std::string>{"CollisionEnter:Crate:MovableProp"});
}

TEST_F(PhysicsTest, PushedPropsMoveInProportionToTheForce) {
  const char* prop = R"({"objects": [{"name": "Prop",
    "components": [{"type": "Rigidbody", "mass": 4, "useGravity": false},
                   {"type": "BoxCollider"}]}]})";
  GameObject* a = Spawn("prop", prop);
  GameObject* b = Spawn("prop", prop);
  // The two props spawn at the same place, so they are moved 10 m apart to keep them from
  // touching.
  a->transform().SetPosition({-5, 0, 0});
  b->transform().SetPosition({5, 0, 0});
  RunFor(0.1);
  // The prop isn't rotated, so its own z axis is the world's, and the relative and world forces
  // can be compared directly.
  a->GetComponent<Rigidbody>()->AddRelativeForce({0, 0, 100});  // N, over one step
  b->GetComponent<Rigidbody>()->AddForce({0, 0, 200});
  RunFor(1.0);
  const float da = a->transform().Position().z;
  const float db = b->transform().Position().z;
  // Also protects the division below from a prop that never moved. About 0.5 m is expected, and
  // about 1 m for the other prop.
  EXPECT_GT(da, 0.1f);
  EXPECT_NEAR(db / da, 2.0f, 0.01f);
  // 100 N for 0.02 s on 4 kg: 0.5 m/s.
  EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().z, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, FieldsChangedAtRunTimeTakeEffect) {
  Spawn("ground", kGround);
  GameObject* box = Spawn("box", R"({"objects": [{"name": "Box", "position": [0, 0.5, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})");
  auto* rb = box->GetComponent<Rigidbody>();
  auto* collider = box->GetComponent<BoxCollider>();
  RunFor(0.5);

  // Half of 3 m is 1.5, so with the centre at 0.5 the box reaches down to y = -1. Being pushed out
  // of the ground brings the centre to 1.5.
  collider->size = {1, 3, 1};  // grows upward and downward: the body rises onto the ground
  RunFor(1.5);
  EXPECT_NEAR(box->transform().Position().y, 1.5f, 0.05f);

  collider->isTrigger = true;  // falls through the ground now
  // After resting for 1.5 s the body may be asleep, and a sleeping body would not start to fall.
  rb->WakeUp();
  RunFor(0.5);
  // Half a second of free fall is about 1.2 m, from 1.5 down to about 0.3.
  EXPECT_LT(box->transform().Position().y, 0.5f);

  // Gravity has to go first: with drag 5 the box would otherwise keep falling at about 2 m/s.
  // Setting the velocity also discards the speed of the fall. Two seconds of this drag scale 3 m/s
  // by about e^-10, far below the limit.
  rb->useGravity = false;
  rb->SetVelocity({3, 0, 0});
  rb->drag = 5.0f;
  RunFor(2.0);
  EXPECT_LT(glm::length(rb->velocity()), 0.01f);
}

TEST_F(PhysicsTest, MovedTransformsTeleportDynamicBodiesAndDriveKinematicOnes) {
  GameObject* box = Spawn("box", R"({"objects": [{"name": "Box",
    "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}]})");
  GameObject* pusher = Spawn("pusher", R"({"objects": [{"name": "Pusher", "position": [-3, 0, 0],
    "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]}]})");
  RunFor(0.1);
  box->transform().SetPosition({0, 0, 20});
  RunFor(0.1);
  // Exact equality holds because nothing else moves the box: it has no gravity and no velocity,
  // and a teleport gives it none.
  EXPECT_EQ(box->GetComponent<Rigidbody>()->position(), glm::vec3(0, 0, 20));

  // The kinematic pusher slides along z into the box and shoves it.
  pusher->transform().SetPosition({0, 0, 17});
  RunFor(0.1);
  // Fifty moves of 0.05 m take the pusher from z = 17 to 19.5 and its front face to 20. The box
  // reaches 0.5 m back from its centre, so it must end up beyond 20.5.
  for (int i = 0; i < 50; ++i) {
    pusher->transform().Translate({0, 0, 0.05f}, true);
    Frames(1);
  }
  EXPECT_GT(box->transform().Position().z, 20.5f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAboveThemAndFollowReparenting) {
  GameObject* car = Spawn("car", kCar);
  GameObject* loose = Spawn("loose", R"({"objects": [{"name": "Crate", "position": [0, 10, 0],
    "scale": 2, "components": [{"type": "BoxCollider"}]}]})");
  RunFor(0.1);
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  loose->transform().SetParent(&car->transform(), true);
  car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
  RunFor(1.0);
  Collider* crate = loose->GetComponent<Collider>();
  // The crate has no Rigidbody of its own, so it belongs to the nearest one above it, here the
  // car's.
  EXPECT_EQ(crate->attachedRigidbody(), car->GetComponent<Rigidbody>());
  // It rides along, keeps its scale (2 m box) and moves the way the car does.
  const Aabb b = crate->bounds();
  EXPECT_NEAR(b.max.x - b.min.x, 2.0f, 1e-3f);
  // Crate and car both had z = 0 when they were joined, so their centres must keep the same z as
  // the car drives.
  EXPECT_NEAR((b.min.z + b.max.z) * 0.5f, car->transform().Position().z, 1e-3f);
  EXPECT_NEAR(loose->transform().Position().y, 10.0f, 1e-4f);

  loose->transform().SetParent(nullptr, true);
  RunFor(0.5);
  EXPECT_EQ(crate->attachedRigidbody(), nullptr);
  const float z = loose->transform().Position().z;
  RunFor(0.5);
  // Without a parent the crate is a static collider again and nothing moves it, so its position
  // must be exactly the same.
  EXPECT_EQ(loose->transform().Position().z, z);
}

TEST_F(PhysicsTest, RaycastsFilterByLayerAndReportWhatTheyHit) {
  GameObject* road =
      Spawn("road", R"({"objects": [{"name": "Road", "layer": 8, "position": [0, 0, 5],
    "components": [{"type": "BoxCollider"}]}]})");
  GameObject* car = Spawn("car", kCar);
  car->transform().SetPosition({0, 0, 10});
  GameObject* ghost =
      Spawn("ghost", R"({"objects": [{"name": "Ghost", "layer": 2, "position": [0, 0, 2],
    "components": [{"type": "BoxCollider"}]}]})");
  (void)ghost;

  RaycastHit hit;
  // The near faces along the ray are at z = 1.5 for the ghost, 4.5 for the road and 8.5 for the
  // car. Ghost is closest but is on layer 2, so the road is hit, 9.5 m from the start at z = -5.
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100.0f));
  EXPECT_EQ(&hit.collider->gameObject(), road);  // "Ignore Raycast" is left out by default
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);

  // Every layer except 8 and 2, which leaves out the road and the ghost and lets the ray reach the
  // car.
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100.0f,
                               ~((uint32_t{1} << 8) | (uint32_t{1} << 2))));
  EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform, &car->transform());
  // Nine metres end at z = 4, short of the road. The ghost is within reach but its layer is not in
  // the mask, so nothing is hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 9.0f, Physics::DefaultRaycastLayers));

  const auto all = Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 100.0f, Physics::AllLayers);
  // Hits come nearest first: ghost, road, car. The car counts once because the ray at y = 0 passes
  // under Cab, whose underside is at y = 0.5.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->name(), "Ghost");
  EXPECT_EQ(all[2].collider->name(), "Car");
}

TEST_F(PhysicsTest, InterpolationMovesTransformsButNotTheSimulation) {
  const char* falling = R"({"objects": [{"name": "Ball", "position": [0, 50, 0],
    "components": [{"type": "Rigidbody", "interpolation": "%s"}, {"type": "SphereCollider"}]}]})";
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, falling, "Interpolate");
  GameObject* smooth = Spawn("smooth", buffer);
  std::snprintf(buffer, sizeof buffer, falling, "None");
  GameObject* plain = Spawn("plain", buffer);
  // Same height, 5 m to the side: the two balls fall alike without touching.
  smooth->transform().SetPosition({5, 50, 0});
  auto* smoothRb = smooth->GetComponent<Rigidbody>();
  auto* plainRb = plain->GetComponent<Rigidbody>();
  bool sawBlend = false;
  for (int i = 0; i < 90; ++i) {
    // Three frames last as long as two steps (0.04 s), so frames keep landing part of the way
    // between steps and there is something to blend.
    engine().RunFrame(1.0 / 75.0);  // frames that do not line up with the 0.02 s steps
    EXPECT_FLOAT_EQ(smoothRb->position().y, plainRb->position().y);
    EXPECT_EQ(smoothRb->velocity(), plainRb->velocity());
    const float shown = smooth->transform().Position().y;
    // The ball is falling, so a pose between the last two steps is never below the newest one. The
    // small margin allows for rounding.
    EXPECT_GE(shown, smoothRb->position().y - 1e-4f);  // between the last two step poses
    sawBlend = sawBlend || shown > smoothRb->position().y + 1e-4f;
  }
  EXPECT_TRUE(sawBlend);
  // Without interpolation the transform shows the step pose itself, so the two are exactly equal.
  EXPECT_EQ(plain->transform().Position().y, plainRb->position().y);
}

TEST_F(PhysicsTest, MeshCollidersFromGeneratedGridsAndRejectedPaths) {
  Spawn("floor", R"({"objects": [{"name": "Floor",
    "components": [{"type": "MeshCollider", "mesh": "plane:20:20:4:4"}]}]})");
  GameObject* box = Spawn("box", R"({"objects": [{"name": "Box", "position": [1, 2, 1],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})");
  RunFor(2.0);
  EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.05f);

  // Each mesh name goes with a part of the error it must give. The names cover a zero size, a
  // missing size, paths that leave the content folder, a file that isn't there and an unknown
  // shape.
  const std::pair<const char*, const char*> bad[] = {
      {"plane:0:20", "positive sizes"},
      {"plane:10", "expected plane"},
      {"../outside.obj", "inside the content folder"},
      {"/etc/passwd.obj", "inside the content folder"},
      {"meshes/missing.obj", "cannot read"},
      {"cube", "expected plane"},
  };
  for (const auto& [name, reason] : bad) {
    SCOPED_TRACE(name);
    WriteContent(
        "badmesh",
        std::string(
            R"({"objects": [{"name": "M", "components": [{"type": "MeshCollider", "mesh": ")") +
            name + R"("}]}]})");
    // A fresh string for each case, so that a message left by the case before can't satisfy the
    // check.
    std::string error;
    EXPECT_FALSE(LoadTemplate("badmesh", error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST_F(PhysicsTest, ObjMeshCollidersReadFilesUnderContent) {
  std::filesystem::create_directories(contentRoot_ / "meshes");
  // The stream is a temporary, destroyed at the end of this statement, so the file is written and
  // closed before Spawn loads it. The two triangles form a 10 m square at y = 0.
  std::ofstream(contentRoot_ / "meshes/ramp.obj")
      << "v -5 0 -5\nv 5 0 -5\nv 5 0 5\nv -5 0 5\nf 1 2 3\nf 1 3 4\n";
  Spawn("floor", R"({"objects": [{"name": "Floor", "scale": [2, 1, 2],
    "components": [{"type": "MeshCollider", "mesh": "meshes/ramp.obj"}]}]})");
  GameObject* box = Spawn("box", R"({"objects": [{"name": "Box", "position": [8, 2, 8],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})");
  RunFor(2.0);
  EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.05f);  // outside 5 m, inside the scaled 10 m
}

TEST_F(PhysicsTest, ConstraintsAndEnumsFromContent) {
  GameObject* box = Spawn("box", R"({"objects": [{"name": "Box",
    "components": [{"type": "Rigidbody", "constraints": ["FreezePositionY", "FreezeRotation"]},
                   {"type": "BoxCollider"}]}]})");
  auto* rb = box->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->constraints,
            RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  RunFor(0.5);
  // Gravity is on, so only the frozen Y axis keeps the box at exactly 0.
  EXPECT_EQ(box->transform().Position().y, 0.0f);

  // This time the constraint is a single string and not an array, with a name that doesn't exist.
  // The error must name both component and field.
  WriteContent(
      "bad",
      R"({"objects": [{"name": "B", "components": [{"type": "Rigidbody", "constraints": "FreezeEverything"}]}]})");
  std::string error;
  EXPECT_FALSE(LoadTemplate("bad", error));
  EXPECT_NE(error.find("Rigidbody.constraints"), std::string::npos) << error;
}

// --- settings -----------------------------------------------------------------------------------

TEST(PhysicsSettingsTest, ParsesLayersPairsAndGravity) {
  std::string error;
  auto s = PhysicsSettings::Parse(nlohmann::json::parse(R"({
    "layers": {"Default": 0, "Ignore Raycast": 2, "Vehicle": 8, "Volume": 9},
    "ignoreCollisions": [["Vehicle", "Volume"]], "gravity": [0, -20, 0]})"),
                                  error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->LayerFromName("Vehicle"), 8);
  EXPECT_EQ(s->LayerFromName("Water"), -1);  // the file's names replace the built-in ones
  // The pair is given by name and stored as layer numbers: Vehicle is 8 and Volume is 9.
  EXPECT_EQ(s->ignoredPairs, (std::vector<std::pair<int, int>>{{8, 9}}));
  EXPECT_EQ(s->gravity, glm::vec3(0, -20, 0));
}

TEST(PhysicsSettingsTest, RejectsBadFilesNamingTheField) {
  // Each bad file goes with a part of the message that should point to its mistake. A layer number
  // of 40, for example, has no bit in a 32-bit layer mask.
  const std::pair<const char*, const char*> cases[] = {
      {R"([])", "expected an object"},
      {R"({"layer": {}})", "layer: unknown key"},
      {R"({"layers": {"Road": 40}})", "layers.Road"},
      {R"({"layers": {"A": 3, "B": 3}})", "already has the name 'A'"},
      {R"({"ignoreCollisions": [["Default", "Nowhere"]]})", "'Nowhere' is not a layer name"},
      {R"({"ignoreCollisions": [["Default"]]})", "ignoreCollisions[0]"},
      {R"({"gravity": [0, "down", 0]})", "gravity"},
  };
  for (const auto& [json, reason] : cases) {
    SCOPED_TRACE(json);
    std::string error;
    EXPECT_FALSE(PhysicsSettings::Parse(nlohmann::json::parse(json), error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST_F(PhysicsTest, SettingsFileLayersDriveTheMatrixMasksAndContent) {
  WriteContent("physics", R"({"layers": {"Default": 0, "Vehicle": 8, "Volume": 9},
                              "ignoreCollisions": [["Vehicle", "Default"]]})");
  // The engine was given a plain pointer to the service, so it must let go of it before the object
  // is destroyed. The new service is made after the file is written, so that it can pick up these
  // settings.
  engine().RemoveService(physics_.get());
  physics_.reset();
  physics_ = std::make_unique<PhysicsService>(engine());
  engine().AddService(physics_.get());

  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  // A name that is not in the file adds no bit, so the result is 256 + 512 = 768.
  EXPECT_EQ(LayerMask::GetMask({"Vehicle", "Volume", "Unknown"}), (1u << 8) | (1u << 9));
  EXPECT_EQ(LayerMask::LayerToName(9), "Volume");

  // A vehicle-layer box falls through default-layer ground.
  Spawn("ground", kGround);
  GameObject* box = Spawn("box", R"({"objects": [{"name": "Box", "layer": 8, "position": [0, 1, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})");
  RunFor(1.0);
  // Resting on the ground would leave the box at 0.5. One second of free fall takes it to about
  // -3.9.
  EXPECT_LT(box->transform().Position().y, -1.0f);
  // The file only sets the starting state; the pair can be switched back at run time.
  Physics::IgnoreLayerCollision(8, 0, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
}

TEST_F(PhysicsTest, ComponentsEnabledBeforeTheServiceJoinIt) {
  engine().RemoveService(physics_.get());
  physics_.reset();
  GameObject* box = Spawn("box", R"({"objects": [{"name": "Box", "position": [0, 0.5, 0],
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})");
  // With no service there is no simulation behind the component, and the velocity must still read
  // as zero.
  EXPECT_EQ(box->GetComponent<Rigidbody>()->velocity(), glm::vec3(0.0f));
  physics_ = std::make_unique<PhysicsService>(engine());
  engine().AddService(physics_.get());
  RunFor(0.5);
  // There is no ground here. The box can only drop below 0 if the new service took in the
  // components that were already enabled.
  EXPECT_LT(box->transform().Position().y, 0.0f);
}

}  // namespace rc::test
