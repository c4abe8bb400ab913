// The play area of the first level keeps the player on the road: a car thrown onto its roof
// or its side, dropped below the ground or out of the town is back on its wheels within four
// seconds, where it started or where it last passed a checkpoint, facing the way it was going;
// a car that is merely standing, or only briefly tipped, is left alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "levels/world_fixture.h"
#include "missions/play_area.h"

namespace roadcrew {
namespace {

constexpr double kWithin = 4.0;  // s a lost vehicle may take to be back on the road

float Heading(const rc::Transform& t) {
  const glm::vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class PlayAreaLevel : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    OpenLevel("levels/TownStreets", /*fromSplash=*/false);
    Run(1.5);  // the car settles at the start
    ASSERT_NE(Player(), nullptr);
    start_ = Player()->transform().Position();
  }

  rc::Rigidbody& Body() { return *PlayerBody(); }

  /// Whether the car is on its wheels, at rest near `where`, facing +z (the road's way).
  bool BackOnTheRoad(glm::vec3 where) const {
    const rc::Transform& t = Player()->transform();
    const glm::vec3 at = t.Position();
    return t.Up().y > 0.98f && std::abs(at.x - where.x) < 1.0f && std::abs(at.z - where.z) < 1.5f &&
           std::abs(Heading(t)) < 5.0f;
  }

  glm::vec3 start_{0.0f};
};

struct Mishap {
  const char* name;
  glm::vec3 offset;  // m, from where the car stands
  glm::vec3 euler;   // degrees it is turned to
};

void PrintTo(const Mishap& m, std::ostream* os) {
  *os << m.name;
}

class LostCar : public PlayAreaLevel, public ::testing::WithParamInterface<Mishap> {};

TEST_P(LostCar, IsBackOnTheRoadAtTheStartWithinFourSeconds) {
  const Mishap& m = GetParam();
  Body().SetPosition(start_ + m.offset);
  Body().SetRotation(glm::quat(glm::radians(m.euler)));
  Body().SetVelocity(glm::vec3(0.0f));
  EXPECT_TRUE(RunUntil([&] { return BackOnTheRoad(start_); }, kWithin))
      << "the car is at " << Player()->transform().Position().z << " m, up "
      << Player()->transform().Up().y;
}

INSTANTIATE_TEST_SUITE_P(Mishaps, LostCar,
                         ::testing::Values(Mishap{"OnItsRoof", {0, 1.5f, 0}, {0, 0, 180}},
                                           Mishap{"OnItsSide", {0, 1.0f, 0}, {0, 30, 90}},
                                           Mishap{"BelowTheGround", {0, -12.0f, 0}, {0, 0, 0}},
                                           Mishap{"OutOfTown", {0, 0.5f, -80.0f}, {0, 180, 0}}),
                         [](const ::testing::TestParamInfo<Mishap>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PlayAreaLevel, AfterACheckpointTheCarIsSetBackAtThatCheckpoint) {
  Press(rc::Key::W);
  ASSERT_TRUE(RunUntilEvent("MissionCollider.OnEnteredFirstCheckpoint", 60.0));
  Release(rc::Key::W);
  const glm::vec3 gate = Player()->transform().Position();
  ASSERT_GT(gate.z, start_.z + 30.0f) << "passed the first gate down the street";
  Run(1.0);
  Body().SetPosition(gate + glm::vec3(3.0f, 1.5f, 8.0f));
  Body().SetRotation(glm::quat(glm::radians(glm::vec3(0, 70, 180))));
  EXPECT_TRUE(RunUntil([&] { return BackOnTheRoad(gate); }, kWithin));
}

TEST_F(PlayAreaLevel, AStandingCarAndABriefTipAreLeftAlone) {
  Run(5.0);
  EXPECT_TRUE(BackOnTheRoad(start_)) << "a car at rest on the road stays where it is";
  EXPECT_LT(glm::length(Player()->transform().Position() - start_), 0.05f);

  // Tipped for less than the three seconds, then back on its wheels by itself.
  auto* area = world().FindObjectOfType<PlayArea>();
  ASSERT_NE(area, nullptr);
  Body().SetPosition(start_ + glm::vec3(0, 1.0f, 0));
  Body().SetRotation(glm::quat(glm::radians(glm::vec3(0, 0, 90))));
  Run(2.0);
  EXPECT_FALSE(area->Recovering());
  Body().SetRotation(glm::quat(1, 0, 0, 0));
  Run(2.0);
  EXPECT_FALSE(area->Recovering()) << "the tip was over before it counted";
}

// A place fenced round: a player who drives flat out at the fence is stopped by it and left
// where the fence held them, and one put beyond it is brought back to the start.
struct Edge {
  const char* level;
  glm::vec2 from;   // m, (x, z) in the level where the run-up starts
  float heading;    // degrees about +y, straight at the fence
  glm::vec2 fence;  // m, (x, z) of the point on the fence it is aimed at
};

void PrintTo(const Edge& e, std::ostream* os) {
  *os << e.level;
}

class FencedPlace : public test::WorldTest, public ::testing::WithParamInterface<Edge> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    OpenLevel(GetParam().level, /*fromSplash=*/false);
    Run(1.5);
    ASSERT_NE(Player(), nullptr);
    start_ = Player()->transform().Position();
    area_ = world().FindObjectOfType<PlayArea>();
    ASSERT_NE(area_, nullptr) << "the place has a play area";
  }

  void PutPlayer(glm::vec2 at, float heading) {
    rc::Rigidbody& body = *PlayerBody();
    body.SetPosition(glm::vec3(at.x, start_.y + 0.2f, at.y));
    body.SetRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    body.SetVelocity(glm::vec3(0.0f));
    body.SetAngularVelocity(glm::vec3(0.0f));
  }

  glm::vec3 start_{0.0f};
  PlayArea* area_ = nullptr;
};

TEST_P(FencedPlace, HoldsAPlayerDrivingAtTheFenceAndBringsBackOneBeyondIt) {
  const Edge& e = GetParam();
  const glm::vec2 out = glm::normalize(e.fence - e.from);
  PutPlayer(e.from, e.heading);
  Press(rc::Key::W);
  float fastest = 0.0f;
  bool recovered = false;
  for (int i = 0; i < 6 * 60; ++i) {
    Step();
    fastest = std::max(fastest, PlayerSpeed());
    recovered = recovered || area_->Recovering();
  }
  Release(rc::Key::W);
  const glm::vec3 held = Player()->transform().Position();
  EXPECT_GT(fastest, 4.0f) << "the run-up reached the fence at speed";
  EXPECT_FALSE(recovered) << "the fence held the vehicle inside the play area";
  EXPECT_LT(glm::dot(glm::vec2(held.x, held.z) - e.fence, out), 0.0f)
      << "stopped on this side of the fence, at " << held.x << ", " << held.z;
  EXPECT_GT(glm::dot(glm::vec2(held.x, held.z) - e.from, out), 4.0f)
      << "it drove on up to the fence";

  PutPlayer(e.fence + 15.0f * out, e.heading);
  EXPECT_TRUE(RunUntil(
      [&] {
        const rc::Transform& t = Player()->transform();
        return !area_->Recovering() && t.Up().y > 0.98f &&
               glm::length(glm::vec2(t.Position().x - start_.x, t.Position().z - start_.z)) <
                   1.5f &&
               std::abs(Heading(t)) < 5.0f;
      },
      kWithin + 1.0))
      << "back at the start, at " << Player()->transform().Position().x << ", "
      << Player()->transform().Position().z;
}

INSTANTIATE_TEST_SUITE_P(
    Places, FencedPlace,
    ::testing::Values(Edge{"levels/TownJunctionFire", {80, 30}, 90, {100, 30}},
                      Edge{"levels/FuelStationFire", {-80, 140}, -90, {-100, 140}},
                      Edge{"levels/MarketStreet", {-80, 100}, -90, {-100, 100}},
                      Edge{"levels/TaxiAcrossTown", {80, 170}, 90, {100, 170}},
                      Edge{"levels/DoubleDeckerRoute", {27, 425}, 0, {27, 445}},
                      Edge{"levels/Warehouse", {0, 20}, 0, {0, 34}}),
    [](const ::testing::TestParamInfo<Edge>& info) {
      const std::string level = info.param.level;
      return level.substr(level.rfind('/') + 1);
    });

}  // namespace
}  // namespace roadcrew
