// Clips from content files played by the Animator over real frames: blends,
// holds, loops, the active flag, pausing by disabling, and bad clip files.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/animation/animation.h"
#include "platform/scene/template.h"
#include "support/engine_fixture.h"

namespace rc {
namespace {

// Builds a small rig for each test: Rig with the children Arm, which holds Hook, and Lamp. The
// clips and the rig are written as content files and loaded through Instantiate, so the tests
// cover the path from file to moving transform.
class AnimatorTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The tests write the same asset names again, so entries cached by an earlier one are dropped
    // first.
    Assets::ClearCache();
    // Covers three kinds of track at once. Targets are paths below the animator's object, and the
    // empty target is that object itself. The rotation's first key is at 1 s, so the rig stands
    // still for the first half.
    WriteContent("animation/Lift", R"({
      "name": "Lift", "length": 2.0,
      "tracks": [
        {"target": "Arm/Hook", "property": "position",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, -2, 0]}]},
        {"target": "Lamp", "property": "active",
         "keys": [{"time": 0, "value": false}, {"time": 1, "value": true}]},
        {"target": "", "property": "rotation",
         "keys": [{"time": 1, "value": [0, 0, 0]}, {"time": 2, "value": [0, 90, 0]}]}]})");
    // Gives no length, so the clip lasts until its last key at 1 s, and it names Hook without the
    // path through Arm.
    WriteContent("animation/Sway", R"({
      "name": "Sway", "loop": true,
      "tracks": [{"target": "Hook", "property": "scale",
                  "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}]})");
    WriteContent("rig", R"({"objects": [{"name": "Rig",
      "components": [{"type": "Animator", "clips": ["Lift", "Sway"]}],
      "children": [{"name": "Arm", "children": [{"name": "Hook"}]}, {"name": "Lamp"}]}]})");
    rig_ = Instantiate("rig");
    ASSERT_NE(rig_, nullptr);
    animator_ = rig_->GetComponent<Animator>();
    ASSERT_NE(animator_, nullptr);
    hook_ = rig_->transform().Find("Arm/Hook");
    lamp_ = &rig_->transform().Find("Lamp")->gameObject();
  }

  GameObject* rig_ = nullptr;
  Animator* animator_ = nullptr;
  Transform* hook_ = nullptr;
  GameObject* lamp_ = nullptr;
};

TEST_F(AnimatorTest, PlaysAStateByNameBlendingPositionsAndRotationsAndSteppingTheActiveFlag) {
  EXPECT_FALSE(animator_->IsPlaying());
  ASSERT_TRUE(animator_->Play("Lift"));
  // Checked before any frame has run, so Play itself must have applied the pose at time 0.
  EXPECT_FALSE(lamp_->activeSelf()) << "the first pose applies at once";
  RunFor(0.5);
  EXPECT_NEAR(hook_->LocalPosition().y, -0.5f, 0.02f);
  EXPECT_FALSE(lamp_->activeSelf());
  EXPECT_TRUE(animator_->IsPlaying("Lift"));
  RunFor(1.0);
  // At 0.5 + 1.0 = 1.5 s the hook has sunk 1.5 units, the lamp is past its switch at 1 s, and the
  // rotation is halfway from 0 to 90 degrees. The hook moves one unit per second, so 0.02 allows
  // about 20 ms of frame rounding.
  EXPECT_NEAR(hook_->LocalPosition().y, -1.5f, 0.02f);
  EXPECT_TRUE(lamp_->activeSelf());
  EXPECT_NEAR(rig_->transform().LocalEulerAngles().y, 45.0f, 1.0f);
}

// Three seconds overrun the two-second clip. The pose comes from the last key and not from a
// blend, so the position can be compared tightly; the state keeps its name although nothing plays.
TEST_F(AnimatorTest, AClipThatDoesNotLoopHoldsItsLastPoseAndStopsPlaying) {
  animator_->Play("Lift");
  RunFor(3.0);
  EXPECT_FALSE(animator_->IsPlaying());
  EXPECT_EQ(animator_->CurrentState(), "Lift");
  EXPECT_FLOAT_EQ(hook_->LocalPosition().y, -2.0f);
  EXPECT_NEAR(rig_->transform().LocalEulerAngles().y, 90.0f, 0.01f);
}

// At 1.5 s the one-second clip is at 0.5 s of its second pass, where the scale is 1 + 2 * 0.5 = 2.
// Without the wrap it would be held at 3.
TEST_F(AnimatorTest, ALoopingClipWrapsAndKeepsPlaying) {
  animator_->Play("Sway");
  RunFor(1.5);
  EXPECT_TRUE(animator_->IsPlaying("Sway"));
  EXPECT_NEAR(hook_->LocalScale().x, 2.0f, 0.05f) << "a bare name finds the part anywhere below";
}

// Only the enabled time counts: 0.5 + 0.5 s puts the hook at -1. Had the clip run on while
// disabled, it would have reached its end at -2.
TEST_F(AnimatorTest, DisablingFreezesThePoseAndEnablingGoesOn) {
  animator_->Play("Lift");
  RunFor(0.5);
  animator_->SetEnabled(false);
  RunFor(1.0);
  EXPECT_NEAR(hook_->LocalPosition().y, -0.5f, 0.02f);
  animator_->SetEnabled(true);
  RunFor(0.5);
  EXPECT_NEAR(hook_->LocalPosition().y, -1.0f, 0.02f);
}

// Setting the field is not what starts the state; the switch from disabled to enabled is, so the
// test goes through both.
TEST_F(AnimatorTest, TheDefaultStateStartsOnEveryEnabling) {
  animator_->defaultState = "Sway";
  animator_->SetEnabled(false);
  animator_->SetEnabled(true);
  EXPECT_TRUE(animator_->IsPlaying("Sway"));
}

// A failed Play reports false and must leave the running state untouched.
TEST_F(AnimatorTest, AnUnknownStateIsRefusedAndTheCurrentOneKeepsPlaying) {
  animator_->Play("Lift");
  EXPECT_FALSE(animator_->Play("Fly"));
  EXPECT_TRUE(animator_->IsPlaying("Lift"));
}

// A second of frames passes at scale 0, so the clip never leaves its first pose. The scale is
// global and is put back for the tests that follow.
TEST_F(AnimatorTest, TheTimeScaleDrivesTheClip) {
  animator_->Play("Lift");
  Time::SetTimeScale(0.0f);
  RunFor(1.0);
  Time::SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(hook_->LocalPosition().y, 0.0f);
}

TEST(AnimationClip, BadFilesNameTheFieldThatIsWrong) {
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"([1, 2])", "must be a JSON object"},
      {R"({"tracks": []})", "needs a \"name\""},
      {R"({"name": "X"})", "needs a \"tracks\" list"},
      {R"({"name": "X", "tracks": [{"property": "colour", "keys": [{"time": 0, "value": [0,0,0]}]}]})",
       "track 0: a track's \"property\""},
      {R"({"name": "X", "tracks": [{"property": "position", "keys": []}]})", "non-empty"},
      {R"({"name": "X", "tracks": [{"property": "position", "keys": [{"time": -1, "value": [0,0,0]}]}]})",
       "\"time\""},
      {R"({"name": "X", "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 2]}]}]})",
       "three numbers"},
      {R"({"name": "X", "tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})",
       "true or false"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message can't be left over from the one before.
    std::string error;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(c.json), "animation/X.json", error);
    EXPECT_EQ(clip, nullptr) << c.json;
    EXPECT_NE(error.find("animation/X.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " -> " << error;
  }
}

// The keys are given as 3 then 1 and no length is set. Sorted, they make a length of 3, and the
// sample at 2 lies halfway between them: 1 + (3 - 1) * 0.5 = 2.
TEST(AnimationClip, KeysAreSortedAndTheLengthDefaultsToTheLastKey) {
  std::string error;
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"name": "X", "tracks": [
      {"property": "position", "keys": [{"time": 3, "value": [3, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}]})"),
                                      "x", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_FLOAT_EQ(clip->length, 3.0f);
  const ClipTrack& track = clip->tracks.front();
  EXPECT_FLOAT_EQ(AnimationClip::Sample(track, 0.0f).vector.x, 1.0f) << "held before the first key";
  EXPECT_FLOAT_EQ(AnimationClip::Sample(track, 2.0f).vector.x, 2.0f);
  EXPECT_FLOAT_EQ(AnimationClip::Sample(track, 9.0f).vector.x, 3.0f) << "held after the last";
}

}  // namespace
}  // namespace rc
