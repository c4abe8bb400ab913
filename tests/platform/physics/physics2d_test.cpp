// The 2D world: bodies follow or drive their transforms, triggers report entries and exits
// of a turning wheel's segments in order, solid contacts report once, and the Box2D rule that
// only pairs with a dynamic body are tested.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics2d.h"
#include "support/engine_fixture.h"

namespace rc::test {
namespace {

constexpr float kPi = 3.14159265358979f;

/// Records the 2D messages its object receives as "Enter:<other>", "Exit:<other>",
/// "Hit:<other>".
class Log2D : public Behaviour {
  // The macro's second argument names the base class; Describe and the registration below the
  // class complete the component.
  RC_COMPONENT(Log2D, Behaviour)
 public:
  std::vector<std::string> events;
  // When set, the handler destroys the object it has just entered, so a test can check that the
  // world survives losing a shape during its own callback.
  bool destroyOtherOnEnter = false;

  void OnTriggerEnter2D(Collider2D& other) override {
    // The name is stored before the optional Destroy, so the log entry never depends on an object
    // that is already being torn down.
    events.push_back("Enter:" + other.gameObject().name());
    if (destroyOtherOnEnter) Destroy(&other.gameObject());
  }
  void OnTriggerExit2D(Collider2D& other) override {
    events.push_back("Exit:" + other.gameObject().name());
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    events.push_back("Hit:" + c.gameObject->name());
    lastCollision = c.relativeVelocity;
    // A collision may come without contact points, and calling front() on an empty vector is
    // undefined behaviour, so a zero normal stands in for that case.
    normal = c.contacts.empty() ? glm::vec2(0.0f) : c.contacts.front().normal;
  }
  // Searches backwards, so exits that arrive after the latest entry do not hide it. "Enter:" is 6
  // characters long, which makes substr(6) the bare object name: "Enter:Segment3" gives
  // "Segment3". With no entry logged the result is an empty string.
  std::string LastEnter() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->rfind("Enter:", 0) == 0) return it->substr(6);
    }
    return "";
  }
  glm::vec2 lastCollision{0.0f};
  glm::vec2 normal{0.0f};
};

// No field is offered to content, yet registering the type lets a template name it, as the JSON in
// the last test does.
void Log2D::Describe(TypeBuilder<Log2D>&) {}
RC_REGISTER_COMPONENT(Log2D)

class Physics2DTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the service is constructed from the engine.
    EngineTest::SetUp();
    physics_ = std::make_unique<Physics2DService>(engine());
    engine().AddService(physics_.get());
  }
  void TearDown() override {
    // The service leaves the engine before the base teardown but is freed after it, so the object
    // outlives everything that teardown does.
    engine().RemoveService(physics_.get());
    EngineTest::TearDown();
    physics_.reset();
  }

  // The position is local: under a parent it is an offset from that parent, and without one it is
  // the world position. z stays at 0.
  GameObject* Make(const std::string& name, glm::vec2 at, Transform* parent = nullptr) {
    GameObject* go = world().CreateGameObject(name, parent);
    go->transform().SetLocalPosition({at.x, at.y, 0.0f});
    return go;
  }

  /// A kinematic disc with `count` wedge-shaped trigger segments ("Segment<i>"), segment i
  /// centred at angle 90° − i × (360 / count) in the disc's frame, out to 3 m.
  GameObject* MakeWheel(int count) {
    GameObject* disc = Make("Disc", {0, 0});
    disc->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    // Half the angle of one wedge: 22.5° for 8 segments, so neighbours share an edge and the wheel
    // has no gaps.
    const float half = kPi / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      GameObject* seg = Make("Segment" + std::to_string(i), {0, 0}, &disc->transform());
      // The negative angle lays the segments out clockwise. With 8 of them, segment 1 sits 45°
      // clockwise from the top, and turning the disc by +45° brings it to the top.
      seg->transform().SetLocalEulerAngles({0, 0, -360.0f * static_cast<float>(i) / count});
      auto* wedge = seg->AddComponent<PolygonCollider2D>();
      wedge->isTrigger = true;
      // The same triangle is used for every segment, centred on straight up; the segment's own
      // rotation puts it in place. The outer edge is a chord, so at 8 segments it is 3 × cos 22.5°
      // ≈ 2.77 m from the centre along the middle of the wedge.
      const float a0 = kPi / 2 - half;
      const float a1 = kPi / 2 + half;
      wedge->points = {
          {0, 0}, {3 * std::cos(a0), 3 * std::sin(a0)}, {3 * std::cos(a1), 3 * std::sin(a1)}};
    }
    return disc;
  }

  /// A fixed pointer at the top of the wheel: a dynamic body with no gravity and a narrow
  /// trigger, as a pointer that must see a kinematic wheel is built.
  Log2D* MakePointer() {
    GameObject* pointer = Make("Pointer", {0, 2.5f});
    auto* body = pointer->AddComponent<Rigidbody2D>();
    body->gravityScale = 0.0f;
    auto* box = pointer->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    // Centred at y = 2.5, the box spans 2.3 to 2.7 m, which keeps it inside the 2.77 m chord of an
    // 8-segment wheel. The small width keeps the time it overlaps two segments short.
    box->size = {0.05f, 0.4f};
    return pointer->AddComponent<Log2D>();
  }

  // The fixture owns the service; the engine is handed a plain pointer to it.
  std::unique_ptr<Physics2DService> physics_;
};

// The floor has no Rigidbody2D and so stays put. Comparing the whole event list, rather than
// searching it, also fails the test if a bounce or resting contact reports a second hit.
TEST_F(Physics2DTest, BallFallsOntoFloorHitsOnceAndRestsOnIt) {
  GameObject* floor = Make("Floor", {0, 0});
  floor->AddComponent<BoxCollider2D>()->size = {10, 1};
  auto* floorLog = floor->AddComponent<Log2D>();
  GameObject* ball = Make("Ball", {0, 3});
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
  auto* ballLog = ball->AddComponent<Log2D>();

  RunFor(3.0);
  EXPECT_EQ(ballLog->events, std::vector<std::string>{"Hit:Floor"});
  EXPECT_EQ(floorLog->events, std::vector<std::string>{"Hit:Ball"});
  EXPECT_NEAR(ball->transform().Position().y, 1.0f, 0.05f) << "resting on the floor's top at 0.5 m";
  EXPECT_GT(ballLog->normal.y, 0.9f) << "the contact normal points from the floor to the ball";
  EXPECT_LT(floorLog->lastCollision.y, -1.0f) << "the ball came down at the floor";
}

TEST_F(Physics2DTest, MovingADynamicBodysTransformTeleportsIt) {
  GameObject* ball = Make("Ball", {0, 0});
  ball->AddComponent<Rigidbody2D>()->gravityScale = 0.0f;
  ball->AddComponent<CircleCollider2D>();
  // These frames let the body start at the origin, so the later write to the transform has to
  // override an existing simulated position.
  Frames(2);
  ball->transform().SetPosition({5, 7, 0});
  Frames(2);
  EXPECT_NEAR(ball->transform().Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(ball->transform().Position().y, 7.0f, 1e-4f);
}

TEST_F(Physics2DTest, TurningWheelPassesSegmentsUnderThePointerInOrder) {
  GameObject* disc = MakeWheel(8);
  Log2D* pointer = MakePointer();
  Frames(2);
  ASSERT_EQ(pointer->LastEnter(), "Segment0") << "segment 0 starts under the pointer";
  // Drops the entry from the starting overlap, so the list compared below holds just what the turn
  // causes.
  pointer->events.clear();

  // Turn one full revolution counter-clockwise in small steps: segments 7, 6, ... 0 pass.
  for (int step = 1; step <= 360; ++step) {
    // One degree per frame is far less than the 45° a segment covers, so none can be jumped over.
    disc->transform().SetLocalEulerAngles({0, 0, static_cast<float>(step)});
    Frames(1);
  }
  std::vector<std::string> entered;
  for (const std::string& e : pointer->events) {
    if (e.rfind("Enter:", 0) == 0) entered.push_back(e.substr(6));
  }
  // Segment i starts i × 45° clockwise from the top, so the counter-clockwise turn brings up
  // segment 1 first, its leading edge arriving near 22.5°. Segment 0 was left behind early on and
  // enters again near 337.5°, which puts it last.
  EXPECT_EQ(entered, (std::vector<std::string>{"Segment1", "Segment2", "Segment3", "Segment4",
                                               "Segment5", "Segment6", "Segment7", "Segment0"}));
}

TEST_F(Physics2DTest, TheLastSegmentEnteredIsTheOneUnderThePointerAtRestWhateverTheSpeed) {
  GameObject* disc = MakeWheel(8);
  Log2D* pointer = MakePointer();
  Frames(1);
  // {whole turns, segment to land on, steps to get there}: fast spins skip segments between
  // steps, yet the last entry is always the segment at rest.
  struct Case {
    int turns, segment, steps;
  } cases[] = {{0, 3, 30}, {2, 5, 40}, {5, 1, 60}, {10, 7, 25}, {1, 0, 200}};
  float angle = 0.0f;
  for (const Case& c : cases) {
    const float start = angle;
    // The floor term is the first whole turn beyond start, so the wheel always moves forward, and
    // 45° × segment is the rest angle. From start 0, case {0, 3} gives 0 + 135 + 360 = 495, which
    // is 135° and segment 3. From 495, case {2, 5} gives 720 + 225 + 720 = 1665, which is 225° and
    // segment 5.
    const float target =
        360.0f * c.turns + 45.0f * c.segment + std::floor(start / 360.0f + 1) * 360.0f;
    for (int i = 1; i <= c.steps; ++i) {
      const float t = static_cast<float>(i) / c.steps;
      // Eases out: steps are large at first and shrink to nothing, and t = 1 lands on target. In
      // the 10-turn case the wheel covers 4230° in 25 steps, so the first step alone is about 332°
      // and passes over most segments.
      angle = start + (target - start) * (1 - (1 - t) * (1 - t));
      disc->transform().SetLocalEulerAngles({0, 0, std::fmod(angle, 360.0f)});
      Frames(1);
    }
    // Holds the wheel still for a few frames so that the final entry has been delivered before it
    // is checked.
    Frames(3);
    EXPECT_EQ(pointer->LastEnter(), "Segment" + std::to_string(c.segment))
        << c.turns << " turns to segment " << c.segment;
  }
}

// The box lies in the path of the segments but has no Rigidbody2D, so the pair has no dynamic
// side. The turn reaches 356°, enough to sweep the wheel past it.
TEST_F(Physics2DTest, KinematicAndStaticBodiesNeverTouch) {
  GameObject* disc = MakeWheel(4);
  GameObject* still = Make("Still", {0, 2.5f});
  auto* box = still->AddComponent<BoxCollider2D>();
  box->isTrigger = true;
  auto* log = still->AddComponent<Log2D>();
  for (int step = 0; step < 90; ++step) {
    disc->transform().SetLocalEulerAngles({0, 0, step * 4.0f});
    Frames(1);
  }
  EXPECT_TRUE(log->events.empty());
}

TEST_F(Physics2DTest, DisablingAColliderInsideATriggerReportsItsExit) {
  MakeWheel(8);
  Log2D* pointer = MakePointer();
  Frames(2);
  ASSERT_EQ(pointer->LastEnter(), "Segment0");
  world().Find("Disc/Segment0")->GetComponent<Collider2D>()->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(pointer->events.back(), "Exit:Segment0");
  // Eight segments and the pointer made nine fixtures, so the disabled collider must also have
  // lost its own.
  EXPECT_EQ(physics_->FixtureCount(), 8) << "seven segments and the pointer";
}

TEST_F(Physics2DTest, AHandlerMayDestroyTheOtherObject) {
  MakeWheel(8);
  Log2D* pointer = MakePointer();
  pointer->destroyOtherOnEnter = true;
  Frames(3);
  EXPECT_EQ(world().Find("Disc/Segment0"), nullptr);
  // The entry is first in the log because the handler writes it before destroying the segment; an
  // exit may follow it.
  EXPECT_EQ(pointer->events.front(), "Enter:Segment0");
  Frames(3);
  EXPECT_EQ(physics_->FixtureCount(), 8) << "the other seven segments and the pointer";
}

TEST_F(Physics2DTest, InvalidShapesAreLoggedAndLeftOut) {
  GameObject* flat = Make("Flat", {0, 0});
  // Two points enclose no area.
  flat->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}};
  GameObject* concave = Make("Concave", {3, 0});
  // The point (1, 0.2) dents the lower edge inwards, so the outline turns the wrong way there and
  // is not convex.
  concave->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}};
  GameObject* empty = Make("Empty", {6, 0});
  // A zero width leaves the box without area.
  empty->AddComponent<BoxCollider2D>()->size = {0, 1};
  Frames(2);
  EXPECT_EQ(physics_->FixtureCount(), 0);
}

TEST_F(Physics2DTest, ComponentsReadTheirFieldsFromContent) {
  WriteContent("wheel2d", R"({"objects": [{"name": "Root", "children": [
    {"name": "Disc", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
     "children": [{"name": "Peg", "position": [0, 2.5, 0],
                   "components": [{"type": "CircleCollider2D", "radius": 0.1}]}]},
    {"name": "Pointer", "position": [0, 2.5, 0],
     "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                    {"type": "BoxCollider2D", "isTrigger": true, "size": [0.1, 0.5],
                     "offset": [0, 0.1]},
                    {"type": "Log2D"}]}]}]})");
  std::string error;
  TemplateRef t = LoadTemplate("wheel2d", error);
  ASSERT_TRUE(t) << error;
  ASSERT_NE(Instantiate(t), nullptr);
  Frames(2);
  // The peg spans y = 2.4 to 2.6 and the pointer's box, shifted by its offset, 2.35 to 2.85, so
  // they overlap from the start. The peg is solid, but a trigger on one side is enough to get an
  // Enter instead of a Hit.
  auto* log = world().Find("Root/Pointer")->GetComponent<Log2D>();
  EXPECT_EQ(log->events, std::vector<std::string>{"Enter:Peg"});
  EXPECT_EQ(world().Find("Root/Pointer")->GetComponent<Rigidbody2D>()->velocity(), glm::vec2(0.0f))
      << "a trigger on a body without gravity is never pushed";
}

}  // namespace
}  // namespace rc::test
