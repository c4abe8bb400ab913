// A loose prop hit by the player's vehicle: it becomes one solid body pushed away from the
// vehicle, harder the faster the vehicle goes, and not at all by a vehicle at a standstill.

#include <gtest/gtest.h>

#include "levels/world_fixture.h"
#include "missions/mission_collider.h"

namespace roadcrew {
namespace {

class MovableProp : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    OpenLevel("levels/TownStreets", /*fromSplash=*/false);
    Run(1.5);
    ASSERT_NE(Player(), nullptr);
    mission_ = Player()->GetComponent<MissionCollider>();
    ASSERT_NE(mission_, nullptr);
  }

  /// Stands the vehicle 3 m short of `prop` (along -z), moving at `speed` m/s, and hands the
  /// dispatcher the prop's entry. Returns the prop's horizontal velocity after the next step.
  glm::vec3 Hit(rc::GameObject& prop, float speed) {
    const glm::vec3 at = prop.transform().Position() - glm::vec3(0.0f, 0.0f, 3.0f);
    rc::Rigidbody* body = PlayerBody();
    body->SetPosition(at + glm::vec3(0.0f, 0.6f, 0.0f));
    body->SetRotation(glm::quat(1, 0, 0, 0));
    body->SetVelocity({0.0f, 0.0f, speed});
    mission_->OnTriggerEnter(*prop.GetComponent<rc::Collider>());
    Step(2);  // at least one fixed step
    auto* pushed = prop.GetComponent<rc::Rigidbody>();
    if (!pushed) return glm::vec3(NAN);
    const glm::vec3 v = pushed->velocity();
    return {v.x, 0.0f, v.z};
  }

  MissionCollider* mission_ = nullptr;
};

TEST_F(MovableProp, IsPushedAwayWithAForceProportionalToTheVehicleSpeed) {
  const struct {
    const char* prop;
    float speed;  // m/s
  } hits[] = {
      {"Props/SiteCrate1", 0.0f}, {"Props/SiteCrate2", 5.0f}, {"Mission/TrafficCone", 10.0f}};
  float pushPerSpeed = 0.0f;
  for (const auto& hit : hits) {
    SCOPED_TRACE(hit.prop);
    rc::GameObject* prop = InLevel(hit.prop);
    ASSERT_NE(prop, nullptr);
    ASSERT_EQ(prop->tag(), "MovableProp");
    ASSERT_TRUE(prop->GetComponent<rc::Collider>()->isTrigger);
    ASSERT_EQ(prop->GetComponent<rc::Rigidbody>(), nullptr);

    const glm::vec3 v = Hit(*prop, hit.speed);
    ASSERT_EQ(prop->GetComponents<rc::Rigidbody>().size(), 1u) << "exactly one body";
    EXPECT_FALSE(prop->GetComponent<rc::Collider>()->isTrigger) << "solid from now on";
    auto* body = prop->GetComponent<rc::Rigidbody>();
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(body->constraints, rc::RigidbodyConstraints::None);
    EXPECT_EQ(body->interpolation, rc::RigidbodyInterpolation::Interpolate);
    if (hit.speed == 0.0f) {
      EXPECT_LT(glm::length(v), 1e-3f) << "a standstill pushes with zero force";
      continue;
    }
    EXPECT_GT(v.z, 0.0f) << "away from the vehicle";
    EXPECT_LT(std::abs(v.x), 0.05f * v.z);
    if (pushPerSpeed == 0.0f) {
      pushPerSpeed = v.z / hit.speed;
    } else {
      EXPECT_NEAR(v.z / hit.speed, pushPerSpeed, 0.1f * pushPerSpeed) << "twice the speed, "
                                                                         "twice the push";
    }
  }
  EXPECT_GT(pushPerSpeed, 0.0f);
}

}  // namespace
}  // namespace roadcrew
