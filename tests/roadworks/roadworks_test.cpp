// The road-building pieces on their real templates in a small patch of ground: a sand heap that a
// body tagged "Roller" drives into, a green marker that a volume passes, and road segments raised
// and pressed through their three heights.

#include <gtest/gtest.h>

#include "levels/world_fixture.h"
#include "platform/physics/components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/template.h"
#include "roadworks/descrease_sand.h"
#include "roadworks/dump_truck_controller.h"
#include "roadworks/green_marker.h"
#include "roadworks/road_segment.h"

namespace roadcrew {
namespace {

// Fixture for the tests below. Bodies are kinematic and placed by hand, so a test decides when a
// contact starts and then steps the world to let it take effect.
class Roadworks : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    rc::Scene& scene = world().CreateScene("Roadworks", -1);
    world().SetActiveScene(scene);
  }

  /// A kinematic body with a box collider tagged `tag` per entry of `tags`, standing at z.
  rc::GameObject* Body(const std::vector<std::string>& tags, float z, bool trigger = false) {
    rc::GameObject* body = world().CreateGameObject("Body");
    body->transform().SetPosition({0.0f, 0.0f, z});
    // Kinematic, so the body stays where MoveTo puts it instead of falling. The parts hang under
    // this one rigidbody, which makes several colliders count as one body.
    body->AddComponent<rc::Rigidbody>()->isKinematic = true;
    for (const std::string& tag : tags) {
      rc::GameObject* part = world().CreateGameObject(tag + "Part");
      // The tag goes on the part that holds the collider, not on the body, so one body can mix
      // tags.
      part->SetTag(tag);
      // With false the part takes its place from the body; otherwise it would stay at the world
      // origin while the body stands at z.
      part->transform().SetParent(&body->transform(), false);
      auto* box = part->AddComponent<rc::BoxCollider>();
      box->isTrigger = trigger;
      box->size = {2.0f, 1.5f, 2.0f};
      // Half the box's height, so it spans y 0 to 1.5 and stands on the ground. Parts of one body
      // overlap exactly and touch things together.
      box->center = {0.0f, 0.75f, 0.0f};
    }
    return body;
  }
  void MoveTo(rc::GameObject* body, float z) { body->transform().SetPosition({0.0f, 0.0f, z}); }

  static float Height(const rc::GameObject* object) {
    return object->transform().LocalPosition().y;
  }
};

// --- the sand heap ------------------------------------------------------------------------------

struct HeapCase {
  // Becomes the end of the generated test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  // One collider per entry; repeating a tag gives two colliders with that tag.
  std::vector<std::string> tags;
  bool trigger;
  bool flattens;
};

class SandHeap : public Roadworks, public testing::WithParamInterface<HeapCase> {};

TEST_P(SandHeap, SinksToItsFloorUnderTheRollerWhileTheLayerRisesThenNothingMoves) {
  rc::GameObject* heap = rc::Instantiate("props/SandHeap");
  ASSERT_NE(heap, nullptr);
  auto* sand = heap->GetComponent<DescreaseSand>();
  ASSERT_NE(sand, nullptr);
  ASSERT_TRUE(sand->child1 && sand->child2);
  const float heapStart = Height(sand->child1.Get());
  const float layerStart = Height(sand->child2.Get());
  // The heap must start above its floor and the layer below its top, or the later checks could
  // pass without anything having moved.
  EXPECT_GT(heapStart, DescreaseSand::kHeapFloor);
  EXPECT_LT(layerStart, DescreaseSand::kLayerTop);

  // Starts 20 m off and is stepped there first, so the contact begins with the move and not with
  // the body's creation.
  rc::GameObject* body = Body(GetParam().tags, 20.0f, GetParam().trigger);
  Step(2);
  MoveTo(body, 0.0f);
  Run(0.3);
  if (!GetParam().flattens) {
    // With the 0.3 s above this makes 2.3 s on the heap, longer than the 1.3 s in which a roller
    // flattens it, so unchanged heights mean the body is ignored, not merely slow.
    Run(2.0);
    EXPECT_FLOAT_EQ(Height(sand->child1.Get()), heapStart);
    EXPECT_FLOAT_EQ(Height(sand->child2.Get()), layerStart);
    return;
  }
  // Sinking at 1 m/s and once a step, whatever number of the roller's colliders touch it.
  const float sunk = heapStart - Height(sand->child1.Get());
  // If each collider sank the heap, the case with two tagged ones would reach about 0.6 m here,
  // far outside the tolerance.
  EXPECT_NEAR(sunk, 0.3f, 0.05f);
  // The layer rises 0.8 m for each metre the heap sinks: 0.3 m down gives 0.24 m up.
  EXPECT_NEAR(Height(sand->child2.Get()) - layerStart, 0.8f * sunk, 0.02f);

  Run(1.0);
  EXPECT_TRUE(sand->Flat());
  const float floor = Height(sand->child1.Get());
  const float layer = Height(sand->child2.Get());
  EXPECT_LE(floor, DescreaseSand::kHeapFloor);
  EXPECT_GT(floor, DescreaseSand::kHeapFloor - 0.03f) << "stops within a step of its floor";
  EXPECT_NEAR(layer, DescreaseSand::kLayerTop, 0.03f) << "the layer comes up level with the road";

  Run(2.0);  // still on it: nothing moves any more
  EXPECT_FLOAT_EQ(Height(sand->child1.Get()), floor);
  EXPECT_FLOAT_EQ(Height(sand->child2.Get()), layer);
}

INSTANTIATE_TEST_SUITE_P(
    Roadworks, SandHeap,
    testing::Values(
        HeapCase{"TheRollersSolidBody", {"Roller"}, false, true},
        HeapCase{"TheRollersTriggerVolume", {"Roller"}, true, true},
        HeapCase{"ARollerWithTwoTaggedColliders", {"Roller", "Roller"}, true, true},
        HeapCase{"ABodyWithAnUntaggedAndATaggedCollider", {"Untagged", "Roller"}, true, true},
        HeapCase{"AnotherVehicle", {"Player"}, false, false}),
    [](const testing::TestParamInfo<HeapCase>& info) { return std::string(info.param.name); });

// --- the green marker ---------------------------------------------------------------------------

TEST_F(Roadworks, AGreenMarkerSwellsThenVanishesOnceHoweverOftenItIsTouched) {
  rc::GameObject* marker = rc::Instantiate("props/GreenMarker");
  ASSERT_NE(marker, nullptr);
  // Unit scale lets the largest x scale be compared directly with 1 + kSwell.
  marker->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  ASSERT_FALSE(PopGreenMarker(*Body({"Player"}, 50.0f))) << "only a marker's tag pops";

  ASSERT_TRUE(PopGreenMarker(*marker));
  float largest = 0.0f;
  int frames = 0;
  // The cap of 120 frames, 2 s, ends the loop even if the marker never goes inactive.
  while (marker->activeSelf() && frames < 120) {
    Step();
    ++frames;
    // Frame 15 is 0.25 s in. A restarted pop would lengthen the total time checked below.
    if (frames == 15) PopGreenMarker(*marker);  // touched again while popping: no new pop
    largest = std::max(largest, marker->transform().LocalScale().x);
  }
  EXPECT_NEAR(largest, 1.0f + GreenMarker::kSwell, 1e-5f) << "the swell lands on its target";
  EXPECT_NEAR(frames / 60.0, GreenMarker::kSwellSeconds + GreenMarker::kShrinkSeconds, 0.05)
      << "gone after the swell and the shrink, once";
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(marker->transform().LocalScale(), glm::vec3(0.0f));
  EXPECT_FALSE(marker->GetComponent<rc::BoxCollider>()->enabled());
}

// --- road segments ------------------------------------------------------------------------------

TEST_F(Roadworks, ASegmentIsRaisedOnlyUntilLaidAndPressedOnlyUntilFlat) {
  rc::GameObject* segment = rc::Instantiate("props/RoadSegment");
  ASSERT_NE(segment, nullptr);
  ASSERT_TRUE(road_segment::Is(*segment));
  // x and z are non-zero so the last two checks can show that raising and pressing change only the
  // height.
  segment->transform().SetLocalPosition({1.0f, -24.2f, 8.0f});
  const float dt = 0.02f;

  // Raise returns true for each call that moved the segment, so the count times dt is the time
  // spent rising. No world step runs here.
  int raised = 0;
  while (road_segment::Raise(*segment, dt)) ++raised;
  // The last step may overshoot the laid height, by at most kRiseSpeed * dt.
  EXPECT_GT(Height(segment), road_segment::kLaidHeight);
  EXPECT_LE(Height(segment), road_segment::kLaidHeight + road_segment::kRiseSpeed * dt + 1e-4f);
  // 1.28 m is the climb from the start height; two steps of slack cover the overshoot and
  // rounding.
  EXPECT_NEAR(raised * dt, 1.28f / road_segment::kRiseSpeed, 2 * dt);
  EXPECT_FALSE(road_segment::Unlaid(*segment));
  EXPECT_FALSE(road_segment::Raise(*segment, dt)) << "a laid segment is not raised again";

  int pressed = 0;
  while (road_segment::Press(*segment, dt)) ++pressed;
  EXPECT_TRUE(road_segment::Pressed(*segment));
  EXPECT_GT(Height(segment), road_segment::kPressedHeight - road_segment::kPressSpeed * dt - 1e-4f);
  // At 0.02 s a call, 1.9 s is about 95 calls, starting from the height Raise left.
  EXPECT_NEAR(pressed * dt, 1.9f, 0.05f) << "about 1.9 seconds of the roller";
  EXPECT_FALSE(road_segment::Press(*segment, dt)) << "a flat segment is left alone";
  EXPECT_EQ(segment->transform().LocalPosition().x, 1.0f);
  EXPECT_EQ(segment->transform().LocalPosition().z, 8.0f);
}

}  // namespace
}  // namespace roadcrew

namespace roadcrew {
namespace {

// --- the stretched strip ------------------------------------------------------------------------

TEST_F(Roadworks, TheStripReachesWhatItsRayMeetsAndKeepsItsLengthWhenTheRayMeetsNothing) {
  rc::GameObject* ground = world().CreateGameObject("Ground");
  ground->AddComponent<rc::BoxCollider>()->size = {10.0f, 1.0f, 10.0f};
  // Half the box's thickness down, so its top is at y 0 and the rig's height equals the ray's
  // length.
  ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
  rc::GameObject* rig = world().CreateGameObject("Pour");
  rig->transform().SetPosition({0.0f, 2.0f, 0.0f});
  rc::GameObject* ray = world().CreateGameObject("RayOrigin");
  ray->transform().SetParent(&rig->transform(), false);
  // Turns the local forward axis, +z, to point along -y.
  ray->transform().SetLocalRotation(rc::EulerToQuat({90.0f, 0.0f, 0.0f}));  // down
  rc::GameObject* strip = world().CreateGameObject("Stream");
  strip->transform().SetParent(&rig->transform(), false);
  // Uneven x and y show that only z is stretched, and z starts at 1 so that reaching 2 is a real
  // change.
  strip->transform().SetLocalScale({1.7f, 0.3f, 1.0f});
  rc::GameObject* sheet = world().CreateGameObject("Sheet");
  sheet->transform().SetParent(&strip->transform(), false);
  auto* look = sheet->AddComponent<rc::MeshRenderer>();
  auto* stretch = rig->AddComponent<DumpTruckController>();
  stretch->raycastObj = ray;
  stretch->asphaltGO = strip;
  stretch->asphaltRenderer = look;
  Step(2);
  EXPECT_NEAR(strip->transform().LocalScale().z, 2.0f, 0.01f) << "down to the ground";
  EXPECT_FLOAT_EQ(strip->transform().LocalScale().x, 1.7f);
  EXPECT_FLOAT_EQ(strip->transform().LocalScale().y, 0.3f);
  EXPECT_NEAR(look->material().textureScale().y, 2.0f, 0.01f) << "tiled along its length";

  // The ground ends at x = 5, so from x = 30 the ray meets nothing.
  rig->transform().SetPosition({30.0f, 2.0f, 0.0f});  // over nothing
  Step(2);
  EXPECT_NEAR(strip->transform().LocalScale().z, 2.0f, 0.01f) << "as it was";
  // Back over the ground and lower: the length follows the ray again after a miss, and can shrink
  // as well as grow.
  rig->transform().SetPosition({0.0f, 1.2f, 0.0f});
  Step(2);
  EXPECT_NEAR(strip->transform().LocalScale().z, 1.2f, 0.01f);
}

}  // namespace
}  // namespace roadcrew
