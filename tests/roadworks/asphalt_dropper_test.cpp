// The asphalt dropper over a row of real road segments under a road parent framed as the levels
// frame it, the dropper's volume carried along the row by hand as a dumper's tailgate would be.
// The first segment risen since one last left is counted: a segment that comes in while another
// is still inside waits for that one to leave, one laid by then is never counted, one that comes
// back is not counted twice, and one already laid is left alone.

#include <gtest/gtest.h>

#include "levels/world_fixture.h"
#include "platform/physics/components.h"
#include "platform/scene/template.h"
#include "roadworks/asphalt_dropper.h"
#include "roadworks/road_segment.h"

namespace roadcrew {
namespace {

constexpr float kRowSegment = 4.0f;  // m, as the generated segments
constexpr float kRowSquash = 0.2f;
constexpr float kRowHidden = -24.2f;
constexpr const char* kRowCounted = "AsphaltDropper.OnAsphaltRoadObjAdded";

class Dropper : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    rc::Scene& scene = world().CreateScene("New road", -1);
    world().SetActiveScene(scene);
    road_ = world().CreateGameObject("AsphaltRoad");
    road_->transform().SetPosition({0.0f, 0.02f - road_segment::kPressedHeight * kRowSquash, 0});
    road_->transform().SetLocalScale({1.0f, kRowSquash, 1.0f});
    volume_ = world().CreateGameObject("AsphaltDropper");
    auto* box = volume_->AddComponent<rc::BoxCollider>();
    box->isTrigger = true;
    box->size = {2.4f, 1.8f, 2.5f};
    volume_->AddComponent<rc::Rigidbody>()->isKinematic = true;
    dropper_ = volume_->AddComponent<AsphaltDropper>();
    At(-10.0f);
  }

  /// A segment whose back edge is at z, at local height `height`.
  rc::GameObject* Segment(float z, float height = kRowHidden) {
    rc::GameObject* segment = rc::Instantiate("props/RoadSegment", &road_->transform());
    segment->transform().SetLocalPosition({0.0f, height, z + kRowSegment / 2});
    segments_.push_back(segment);
    return segment;
  }
  /// The volume's centre at z, level with the road.
  void At(float z) { volume_->transform().SetPosition({0.0f, -0.7f, z}); }
  /// Carries the volume from `from` to `to` at `speed` m/s, a frame at a time.
  void Carry(float from, float to, float speed) {
    for (float z = from; z < to; z += speed / 60.0f) {
      At(z);
      Step();
    }
    At(to);
    Step();
  }
  int Counted() const { return static_cast<int>(dropper_->doneAsphaltObjects.size()); }

  rc::GameObject* road_ = nullptr;
  rc::GameObject* volume_ = nullptr;
  AsphaltDropper* dropper_ = nullptr;
  std::vector<rc::GameObject*> segments_;
};

TEST_F(Dropper, ApartSegmentsAreEachRaisedIntoPlaceAndCountedOnce) {
  for (int i = 0; i < 3; ++i) Segment(10.0f * i);
  Carry(-3.0f, 26.0f, 1.0f);
  EXPECT_EQ(Counted(), 3);
  EXPECT_EQ(EventCount(kRowCounted), 3);
  for (rc::GameObject* s : segments_) {
    EXPECT_FALSE(road_segment::Unlaid(*s)) << s->name() << " laid";
    EXPECT_EQ(s->transform().LocalPosition().x, 0.0f);
  }
  EXPECT_FALSE(dropper_->isOnce) << "the last one has left";
}

TEST_F(Dropper, ASegmentThatComesInWhileAnotherIsInsideIsCountedOnlyOnceThatOneLeaves) {
  rc::GameObject* first = Segment(0.0f);
  rc::GameObject* second = Segment(kRowSegment);
  // The volume's front over the second segment, its back still over the first, at a laying
  // pace: the second is still rising when the first has gone.
  Carry(-3.0f, kRowSegment, 2.0f);
  EXPECT_EQ(Counted(), 1);
  EXPECT_LT(second->transform().LocalPosition().y, road_segment::kLaidHeight);
  EXPECT_GT(second->transform().LocalPosition().y, kRowHidden) << "rising, though not counted";
  // On until the first has left: the second, still rising, is counted then.
  Carry(kRowSegment, kRowSegment + 1.4f, 2.0f);
  EXPECT_EQ(Counted(), 2);
  EXPECT_EQ(dropper_->doneAsphaltObjects[0].Get(), first);
  EXPECT_EQ(dropper_->doneAsphaltObjects[1].Get(), second);
}

TEST_F(Dropper, ASegmentLaidWhileAnotherStaysInsideIsNeverCounted) {
  Segment(0.0f);
  rc::GameObject* second = Segment(kRowSegment);
  At(kRowSegment);  // over both, and standing there until both are laid
  Run(4.0);
  EXPECT_FALSE(road_segment::Unlaid(*second));
  Carry(kRowSegment, 2 * kRowSegment + 2.0f, 1.0f);
  EXPECT_EQ(Counted(), 1);
  EXPECT_EQ(EventCount(kRowCounted), 1);
}

TEST_F(Dropper, ASegmentComingBackHalfLaidIsLaidOnButNotCountedAgain) {
  rc::GameObject* segment = Segment(0.0f);
  Carry(-3.0f, 0.5f, 4.0f);  // a quick pass over its back edge ...
  At(-5.0f);                 // ... and out again, backing up
  Step(2);
  ASSERT_EQ(Counted(), 1);
  ASSERT_TRUE(road_segment::Unlaid(*segment));
  Carry(-5.0f, 6.0f, 1.0f);
  EXPECT_FALSE(road_segment::Unlaid(*segment));
  EXPECT_EQ(Counted(), 1);
  EXPECT_EQ(EventCount(kRowCounted), 1);
}

TEST_F(Dropper, ALaidSegmentIsLeftAloneAndNotCounted) {
  rc::GameObject* laid = Segment(0.0f, road_segment::kLaidHeight + 0.01f);
  Carry(-3.0f, 6.0f, 1.0f);
  EXPECT_FLOAT_EQ(laid->transform().LocalPosition().y, road_segment::kLaidHeight + 0.01f);
  EXPECT_EQ(Counted(), 0);
}

}  // namespace
}  // namespace roadcrew
