// The two fire levels played with the keyboard alone, every key through SDL's own event queue
// as a window gets it (the press, the repeats while it is held, the release): W drives the
// fire truck up the street to the burning car; there, watching where the water lands as a
// player does, J and L turn the nozzle toward the nearest fire still burning and I and K raise
// or lower it until the water falls on it, and hold still while it sinks. At the junction the
// tow truck is handed over once all are out and W drives it, not the parked fire truck; at the
// fuel station W drives the fire truck itself on to the workshop.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "core/game_manager.h"
#include "levels/keyboard_fixture.h"
#include "missions/mission_collider.h"
#include "platform/object/world.h"
#include "vehicles/fire_spot.h"
#include "vehicles/fire_truck_controller.h"
#include "vehicles/fire_truck_water_trigger.h"
#include "vehicles/water_jet.h"

namespace roadcrew {
namespace {

class FireByKeys : public test::KeyboardLevelTest {
 protected:
  void SetUp() override {
    KeyboardLevelTest::SetUp();
    MissionCollider::OnEnteredStartFireTruckTrigger.Add(this, [this] { ++reached_; });
    FireTruckWaterTrigger::OnFireExtinguished.Add(this, [this] { ++reached_; });
    MissionCollider::OnMissionCompleted.Add(this, [this] { ++reached_; });
  }
  void TearDown() override {
    MissionCollider::OnEnteredStartFireTruckTrigger.RemoveAll(this);
    FireTruckWaterTrigger::OnFireExtinguished.RemoveAll(this);
    MissionCollider::OnMissionCompleted.RemoveAll(this);
    KeyboardLevelTest::TearDown();
  }

  /// Plays `level` from its in-game menu to the fire truck at the fire with the water on.
  void DriveToTheFire(const std::string& level) {
    PlayFromTheMenu(level);
    if (HasFatalFailure()) return;
    fireTruck_ = GameManager::Instance()->player.Get();
    ASSERT_NE(fireTruck_, nullptr);
    nozzle_ = fireTruck_->GetComponentInChildren<FireTruckController>(true);
    jet_ = fireTruck_->GetComponentInChildren<WaterJet>(true);
    ASSERT_TRUE(nozzle_ && jet_);

    Hold({SDL_SCANCODE_L});  // the nozzle's keys do nothing while it shows no controls
    RunUntil([] { return false; }, 1.0);
    EXPECT_NEAR(nozzle_->rotatingObj->transform().LocalEulerAngles().y, 0.0f, 1e-3f);
    Hold({SDL_SCANCODE_W});
    ASSERT_TRUE(RunUntil([&] { return reached_ >= 1; }, 60.0)) << "W never reached the fire";
    Hold({});
    ASSERT_TRUE(RunUntil([&] { return nozzle_->water->activeInHierarchy(); }, 6.0));
  }

  /// Works the nozzle with the keys until every fire is out.
  void PutTheFiresOut() {
    const bool out = RunUntil(
        [&] {
          Hold(Aim(*nozzle_, *jet_));
          return reached_ >= 2;
        },
        60.0);
    Hold({});
    ASSERT_TRUE(out) << "the keys never put the fires out";
    EXPECT_EQ(nozzle_->WaterTrigger()->numOfFireTurnedOff, 3);
  }

  rc::GameObject* fireTruck_ = nullptr;
  FireTruckController* nozzle_ = nullptr;
  WaterJet* jet_ = nullptr;

  /// The keys a player watching the water would hold now: toward the nearest fire.
  std::set<SDL_Scancode> Aim(const FireTruckController& nozzle, const WaterJet& jet) const {
    const glm::vec3 landing = jet.LandingPoint();
    const FireSpot* fire = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const FireSpot* spot : rc::FindObjectsOfType<FireSpot>()) {
      const float d = glm::distance(spot->transform().Position(), landing);
      if (spot->Burning() && d < best) best = d, fire = spot;
    }
    if (!fire) return {};
    const glm::vec3 mount = nozzle.rotatingObj->transform().Position();
    const glm::vec3 toFire = fire->transform().Position() - mount;
    const glm::vec3 ahead = jet.transform().Forward();
    const float turn = glm::degrees(std::atan2(ahead.z * toFire.x - ahead.x * toFire.z,
                                               ahead.x * toFire.x + ahead.z * toFire.z));
    std::set<SDL_Scancode> keys;
    if (turn > 1.5f) keys.insert(SDL_SCANCODE_L);
    if (turn < -1.5f) keys.insert(SDL_SCANCODE_J);
    const float reach = glm::length(glm::vec2(landing.x - mount.x, landing.z - mount.z));
    const float shortBy = glm::length(glm::vec2(toFire.x, toFire.z)) - reach;
    if (glm::distance(glm::vec2(landing.x, landing.z),
                      glm::vec2(fire->transform().Position().x, fire->transform().Position().z)) <
        0.6f) {
      return keys;
    }
    if (!jet.Landed() || shortBy < -0.4f) keys.insert(SDL_SCANCODE_K);
    if (jet.Landed() && shortBy > 0.4f) keys.insert(SDL_SCANCODE_I);
    return keys;
  }

  int reached_ = 0;
};

TEST_F(FireByKeys, TheFireTruckAndItsNozzleAreWorkedByKeysAloneUntilTheTowTruckComes) {
  DriveToTheFire("levels/TownJunctionFire");
  PutTheFiresOut();
  rc::GameObject* fireTruck = fireTruck_;
  rc::Transform* waiting = GameManager::Instance()->level->transform().Find("TowTruck");
  ASSERT_NE(waiting, nullptr);
  rc::GameObject* tow = &waiting->gameObject();
  ASSERT_TRUE(RunUntil([&] { return GameManager::Instance()->player.Get() == tow; }, 6.0));
  RunUntil([] { return false; }, 0.5);
  const glm::vec3 towFrom = tow->transform().Position();
  const glm::vec3 fireFrom = fireTruck->transform().Position();
  Hold({SDL_SCANCODE_W});
  RunUntil([] { return false; }, 2.0);
  Hold({});
  EXPECT_GT(glm::distance(tow->transform().Position(), towFrom), 2.0f) << "W drives the tow truck";
  EXPECT_LT(glm::distance(fireTruck->transform().Position(), fireFrom), 0.01f)
      << "the fire truck stays parked";
}

// On the fuel station's forecourt the fire truck finishes the job itself: the fires out, it is
// put back on the road and W drives it up the street into the workshop.
TEST_F(FireByKeys, AtTheFuelStationTheKeysPutTheFireOutAndDriveTheFireTruckToTheWorkshop) {
  DriveToTheFire("levels/FuelStationFire");
  PutTheFiresOut();
  ASSERT_TRUE(RunUntil([&] { return Shown("HUD/DriveCanvas"); }, 6.0));
  Hold({SDL_SCANCODE_W});
  ASSERT_TRUE(RunUntil([&] { return reached_ >= 3; }, 60.0)) << "W never reached the workshop";
  Hold({});
  EXPECT_TRUE(RunUntil([&] { return Shown("HUD/LevelCompletePanel"); }, 6.0));
}

}  // namespace
}  // namespace roadcrew
