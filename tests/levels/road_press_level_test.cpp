// The road-to-press level script over a road of the real segments: the finish shows once every
// segment has been laid and then pressed flat, and not before; a segment still waiting under the
// ground for its asphalt lies lower than a pressed one and must not pass for pressed.

#include <gtest/gtest.h>

#include <vector>

#include "levels/road_press_level.h"
#include "levels/world_fixture.h"
#include "platform/scene/template.h"
#include "roadworks/road_segment.h"

namespace roadcrew {
namespace {

constexpr float kHidden = -24.2f;  // waiting under the ground
constexpr float kLaid = -22.9f;
constexpr float kFlat = -23.9f;

class RoadPress : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    rc::Scene& scene = world().CreateScene("Road", -1);
    world().SetActiveScene(scene);
    rc::GameObject* root = world().CreateGameObject("Level");
    road_ = world().CreateGameObject("AsphaltRoad", &root->transform());
    finish_ = world().CreateGameObject("Finish", &root->transform());
    finish_->SetActive(false);
    level_ = root->AddComponent<RoadPressLevel>();
    level_->road = road_;
    level_->finish = finish_;
  }

  void Lay(std::vector<float> heights) {
    for (float y : heights) {
      rc::GameObject* segment = rc::Instantiate("props/RoadSegment", &road_->transform());
      ASSERT_NE(segment, nullptr);
      segment->transform().SetLocalPosition({0.0f, y, 4.0f * segments_.size()});
      segments_.push_back(segment);
    }
  }
  void SetHeight(size_t i, float y) {
    glm::vec3 p = segments_[i]->transform().LocalPosition();
    p.y = y;
    segments_[i]->transform().SetLocalPosition(p);
  }

  rc::GameObject* road_ = nullptr;
  rc::GameObject* finish_ = nullptr;
  RoadPressLevel* level_ = nullptr;
  std::vector<rc::GameObject*> segments_;
};

TEST_F(RoadPress, TheFinishShowsOnceEverySegmentIsPressedFlat) {
  Lay({kLaid, kLaid, kLaid});
  Step();
  EXPECT_FALSE(finish_->activeSelf());
  SetHeight(0, kFlat);
  SetHeight(1, kFlat);
  Step();
  EXPECT_EQ(level_->PressedSegments(), 2);
  EXPECT_FALSE(finish_->activeSelf()) << "one is still proud of the ground";
  SetHeight(2, road_segment::kPressedHeight);  // exactly at the pressed height counts
  Step();
  EXPECT_TRUE(level_->RoadPressed());
  EXPECT_TRUE(finish_->activeSelf());
  finish_->SetActive(false);  // once: the script is done with it
  Step();
  EXPECT_FALSE(finish_->activeSelf());
}

TEST_F(RoadPress, ASegmentStillToLayIsNotTakenForPressed) {
  Lay({kHidden, kHidden});
  Step(3);
  EXPECT_EQ(level_->PressedSegments(), 0);
  EXPECT_FALSE(finish_->activeSelf()) << "nothing is laid yet";
  SetHeight(0, kLaid);  // the dumper lays the first, the roller presses it
  Step();
  SetHeight(0, kFlat);
  Step();
  EXPECT_EQ(level_->PressedSegments(), 1);
  EXPECT_FALSE(finish_->activeSelf()) << "the second still waits for its asphalt";
  SetHeight(1, kLaid);
  Step();
  SetHeight(1, kFlat);
  Step();
  EXPECT_TRUE(finish_->activeSelf());
}

}  // namespace
}  // namespace roadcrew
