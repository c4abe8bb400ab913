// The passenger routes over their real content: each played through by its own autopilot
// route, stop by stop, the signalled ones with a wait at red, the passengers seated in the
// vehicle after a boarding; and a route whose stops are rewritten before the vehicle drives
// in, for the stops that only arm the next one.

#include <gtest/gtest.h>

#include <set>

#include "core/game_manager.h"
#include "levels/autopilot_route.h"
#include "levels/passenger_pick_drop_level.h"
#include "levels/world_fixture.h"
#include "missions/mission_collider.h"
#include "platform/physics/components.h"
#include "platform/scenario/service.h"
#include "traffic/signal_controller.h"

namespace roadcrew {
namespace {

using rc::Key;

constexpr const char* kStopEntered = "MissionCollider.OnEnteredPassengerTrigger";
constexpr float kStandingStill = 0.3f;   // m/s
constexpr float kStopLineReach = 14.0f;  // m short of a junction's stop line: waiting at it

struct Route {
  const char* level;                   // in the level list
  int stops;                           // entered in order
  std::vector<std::string> junctions;  // with a signal the route waits at
  std::vector<std::string> seated;     // passengers in the vehicle after the first stop
};

void PrintTo(const Route& route, std::ostream* os) {
  *os << route.level;
}

class PassengerRoute : public test::WorldTest, public ::testing::WithParamInterface<Route> {
 protected:
  PassengerPickDropLevel* Script() const {
    GameManager* manager = GameManager::Instance();
    return manager && manager->level ? manager->level->GetComponent<PassengerPickDropLevel>()
                                     : nullptr;
  }
  bool WaitingAtRed(const std::string& junction) const {
    rc::GameObject* signal = InLevel(junction + "/Signal");
    rc::GameObject* line = InLevel(junction + "/StopLine");
    if (!signal || !line || !Player()) return false;
    auto* controller = signal->GetComponent<SignalController>();
    const float shortOfLine = line->transform().Position().z - Player()->transform().Position().z;
    return controller && controller->isRed && PlayerSpeed() < kStandingStill &&
           shortOfLine > 0.0f && shortOfLine < kStopLineReach;
  }
};

TEST_P(PassengerRoute, IsDrivenStopByStopToTheCompletionWaitingAtEveryRed) {
  const Route& route = GetParam();
  const int level = test::LevelNumber(std::string("levels/") + route.level);
  ASSERT_GT(level, 0) << route.level << " is not in the level list";
  std::string error;
  std::unique_ptr<rc::ScenarioService> autopilot =
      MakePlaythrough(/*autopilot=*/true, std::nullopt, [] { return 0; }, error);
  ASSERT_TRUE(autopilot) << error;
  engine().AddService(autopilot.get());
  OpenLevel(level, /*fromSplash=*/true);

  std::set<std::string> waitedAtRed;
  std::vector<std::string> seatedAfterFirstStop;
  bool looked = false;
  RunUntil(
      [&] {
        for (const std::string& junction : route.junctions) {
          if (WaitingAtRed(junction)) waitedAtRed.insert(junction);
        }
        // Once the first stop's scene is over the vehicle drives on with its passengers.
        if (!looked && Script() && Script()->numOfCurrentTrigger == 1 && PlayerSpeed() > 3.0f) {
          looked = true;
          for (const std::string& name : route.seated) {
            rc::GameObject* person = InLevel("Passengers/" + name);
            const bool inside = !person && Player() && Player()->transform().Find(name) != nullptr;
            if (inside) seatedAfterFirstStop.push_back(name);
          }
        }
        return autopilot->Result().finished;
      },
      400.0);
  engine().RemoveService(autopilot.get());
  ASSERT_TRUE(autopilot->Result().finished) << "the autopilot did not finish in time";
  EXPECT_TRUE(autopilot->Result().passed) << autopilot->Result().message;
  EXPECT_EQ(EventCount(kStopEntered), route.stops);
  EXPECT_EQ(EventCount("GameplayUIController.OnMissionComplete"), 1);
  EXPECT_EQ(EventCount("MissionCollider.OnMissionCompleted"), 0)
      << "the route completes the level itself";
  EXPECT_EQ(EventCount("MissionCollider.OnMissionFailed"), 0);
  EXPECT_EQ(waitedAtRed.size(), route.junctions.size()) << "a red the route drove through";
  EXPECT_EQ(seatedAfterFirstStop, route.seated);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PassengerRoute,
    ::testing::Values(
        Route{"MarketStreet", 3, {"Crossing"}, {}},
        Route{"TaxiAcrossTown", 2, {"Junction1", "Junction2"}, {"Rider"}},
        Route{"DoubleDeckerRoute", 2, {"Junction1", "Junction2"}, {"RiderA", "RiderB"}}),
    [](const auto& info) { return std::string(info.param.level); });

// The taxi's first stop rewritten as the bus's last boarding, which a taxi does not play, and
// the second stop stripped of its description.
TEST_F(PassengerRoute, AStopWithNoSceneForTheVehicleOnlyArmsTheNextOne) {
  OpenLevel("levels/TaxiAcrossTown", /*fromSplash=*/false);
  Run(2.5);  // the route's script arms its first stop
  PassengerPickDropLevel* script = Script();
  ASSERT_NE(script, nullptr);
  rc::GameObject* first = InLevel("Stops/Stop1");
  rc::GameObject* second = InLevel("Stops/Stop2");
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->activeSelf());
  ASSERT_FALSE(second->activeSelf()) << "only the first stop is armed at the start";
  auto* firstStop = first->GetComponent<PassengerPickDropTrigger>();
  firstStop->pickOrDrop = PickOrDrop::pickEnd;
  rc::Destroy(second->GetComponent<PassengerPickDropTrigger>());
  rc::GameObject* rider = InLevel("Passengers/Rider");
  ASSERT_NE(rider, nullptr);
  const glm::vec3 riderAt = rider->transform().Position();

  Press(Key::W);
  ASSERT_TRUE(RunUntilEvent(kStopEntered, 20.0)) << "the taxi never reached the stop";
  Release(Key::W);
  Run(3.0);
  EXPECT_TRUE(second->activeSelf()) << "the next stop is armed";
  EXPECT_EQ(script->numOfCurrentTrigger, 1);
  EXPECT_EQ(script->passengerPickDropTrigger.Get(), firstStop)
      << "a stop with no description leaves the previous one in force";
  EXPECT_LT(glm::distance(rider->transform().Position(), riderAt), 0.01f) << "no one boarded";
  EXPECT_EQ(rider->transform().Parent(), &InLevel("Passengers")->transform());
  EXPECT_EQ(EventCount("GameplayUIController.OnMissionComplete"), 0);

  // On the last stop, arming the next one changes nothing.
  script->ActivateNextTrigger();
  EXPECT_EQ(script->numOfCurrentTrigger, 1);
  EXPECT_EQ(script->currentTrigger.Get(), second);
}

}  // namespace
}  // namespace roadcrew
