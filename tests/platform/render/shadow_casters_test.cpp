// Which shadow casters are kept in the still map from frame to frame and
// when that map has to be drawn again.

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/shadow_casters.h"

namespace rc {
namespace {

constexpr int kMapSize = 1024;

// A caster as the scene would present it. Clearing `offered` leaves it out of the next frames,
// which is how a test makes it disappear.
struct Caster {
  InstanceId id;
  glm::mat4 transform{1.0f};
  bool offered = true;
};

// Plays the part of the scene: `casters_` and `lightViewProj_` are what a test changes, and
// `casters`, without the underscore, is the object under test. Three casters stand at x = 0, 1 and
// 2.
class ShadowCastersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::uint32_t i = 0; i < 3; ++i) {
      casters_.push_back({InstanceId{i, 1}, glm::translate(glm::mat4(1.0f), glm::vec3(i, 0, 0))});
    }
  }

  // One frame: every caster offered as it stands; true when the still map is redrawn.
  bool frame() {
    // The key is read before begin() so that it can be compared after finish(). The redraw flag
    // and a change of key must always agree, and this holds for every frame of every test here.
    const std::uint64_t before = casters.stillKey();
    casters.begin(lightViewProj_, kMapSize);
    for (const Caster& c : casters_) {
      if (c.offered) casters.offer(c.id, MeshId{0, 1}, c.transform, true);
    }
    casters.finish();
    EXPECT_EQ(casters.stillMapRedrawn(), casters.stillKey() != before);
    return casters.stillMapRedrawn();
  }

  // Frames until the still map is next redrawn, at most `limit`.
  int framesToRedraw(int limit) {
    for (int i = 1; i <= limit; ++i) {
      if (frame()) return i;
    }
    // Reached when no redraw came within the limit. Callers pass one frame more than they allow,
    // so a redraw that is late by one frame returns a number that is too large.
    return -1;
  }

  bool isStill(InstanceId id) const {
    const auto& still = casters.stillCasters();
    return std::find(still.begin(), still.end(), id) != still.end();
  }

  bool isMoving(InstanceId id) const {
    const auto& moving = casters.movingCasters();
    return std::find(moving.begin(), moving.end(), id) != moving.end();
  }

  // Past the start: every caster has stood still long enough and is in the still map.
  void settle() {
    // The first frame has no earlier map to keep, so it counts as a redraw. The second redraw
    // comes once the casters have stood still long enough to be taken in. A failed ASSERT leaves
    // only this helper and not the test that called it.
    ASSERT_TRUE(frame()) << "the first frame draws a map";
    const int wait = framesToRedraw(ShadowCasters::kSettleFrames + 1);
    ASSERT_GE(wait, static_cast<int>(ShadowCasters::kSettleFrames) - 1);
    ASSERT_LE(wait, static_cast<int>(ShadowCasters::kSettleFrames));
    for (const Caster& c : casters_) ASSERT_TRUE(isStill(c.id));
  }

  ShadowCasters casters;
  std::vector<Caster> casters_;
  glm::mat4 lightViewProj_{glm::ortho(-50.0f, 50.0f, -50.0f, 50.0f, 0.0f, 200.0f)};
};

TEST_F(ShadowCastersTest, CastersThatStandStillAreKeptAndTheMapIsNotRedrawn) {
  settle();
  for (int i = 0; i < 500; ++i) ASSERT_FALSE(frame()) << "frame " << i;
  EXPECT_EQ(casters.stillCasters().size(), 3u);
  EXPECT_TRUE(casters.movingCasters().empty());
}

TEST_F(ShadowCastersTest, ACasterThatMovesIsDrawnEveryFrameAndTheOthersStayKept) {
  settle();
  // One redraw is needed to remove the caster from the still map. After that it is in the moving
  // list, and its further steps leave the map alone.
  casters_[1].transform = glm::translate(casters_[1].transform, glm::vec3(0, 0, 1));
  EXPECT_TRUE(frame()) << "its old shadow is in the still map";
  EXPECT_TRUE(isMoving(casters_[1].id));
  EXPECT_TRUE(isStill(casters_[0].id));
  for (int i = 0; i < 100; ++i) {
    casters_[1].transform = glm::translate(casters_[1].transform, glm::vec3(0, 0, 0.1f));
    ASSERT_FALSE(frame()) << "a moving caster not in the still map changes nothing there";
    ASSERT_TRUE(isMoving(casters_[1].id));
  }
  // At rest again, it joins the still map once it has settled and a while has passed.
  const int wait = framesToRedraw(ShadowCasters::kRestRedrawFrames + 1);
  EXPECT_GE(wait, static_cast<int>(ShadowCasters::kSettleFrames));
  EXPECT_LE(wait, static_cast<int>(ShadowCasters::kRestRedrawFrames));
  EXPECT_TRUE(isStill(casters_[1].id));
}

// The change is a plain function pointer, which works because the lambdas below capture nothing.
struct RedrawCase {
  const char* name;
  void (*change)(std::vector<Caster>&, glm::mat4& lightViewProj);
};

class ShadowCastersRedraw : public ShadowCastersTest,
                            public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(ShadowCastersRedraw, TheStillMapIsRedrawnWithoutWhatChanged) {
  settle();
  GetParam().change(casters_, lightViewProj_);
  EXPECT_TRUE(frame());
  for (const Caster& c : casters_) {
    if (c.offered) continue;
    EXPECT_FALSE(isStill(c.id) || isMoving(c.id));
  }
  // A change may cost one redraw only. A second one would mean that the new state was not
  // remembered.
  EXPECT_FALSE(frame()) << "and then kept again";
}

// In the last case caster 0 keeps its index and place but goes from generation 1 to 2. It is then
// a different object, so the shadow of the old one must leave the map.
INSTANTIATE_TEST_SUITE_P(
    Changes, ShadowCastersRedraw,
    ::testing::Values(
        RedrawCase{"MapMoved",
                   [](auto&, glm::mat4& m) { m = glm::translate(m, glm::vec3(4, 0, 0)); }},
        RedrawCase{"CasterWent", [](auto& c, glm::mat4&) { c[2].offered = false; }},
        RedrawCase{"SlotReused", [](auto& c, glm::mat4&) { c[0].id.generation = 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShadowCastersTest, ANewCasterIsDrawnEveryFrameUntilItHasSettled) {
  settle();
  // Index 7 is used by no other caster. Nothing of it is in the still map yet, so its arrival
  // needs no redraw.
  casters_.push_back({InstanceId{7, 1}, glm::mat4(1.0f)});
  EXPECT_FALSE(frame()) << "a new caster leaves the still map as it is";
  EXPECT_TRUE(isMoving(casters_.back().id));
  const int wait = framesToRedraw(ShadowCasters::kRestRedrawFrames + 1);
  EXPECT_GT(wait, 0);
  EXPECT_TRUE(isStill(casters_.back().id));
}

}  // namespace
}  // namespace rc
