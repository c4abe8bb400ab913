// The scenario runner over a running engine: waits that end on their event, flag, store value
// or time, in scaled or real seconds; time-outs and expectations that fail with the source,
// the line, the step as written and what did not hold; injected keys; the autopilot's route
// run nested, its failures naming the route's own line.

#include <gtest/gtest.h>

#include "platform/input/input_service.h"
#include "platform/scenario/scenario.h"
#include "platform/store/prefs.h"
#include "platform/time/clock.h"
#include "platform/time/static_event.h"
#include "support/engine_fixture.h"

namespace rc::test {
namespace {

// Scripts refer to these events by the quoted name and not by the variable, so the strings here
// must match those in the scripts below.
StaticEvent gatesOpened{"Test.OnGatesOpened"};
StaticEvent truckLeft{"Test.OnTruckLeft"};

// A verb of the game's own: holds a key until an event comes, as a tool's autopilot action
// holds its lift until the load is up; gives up after a second.
class HoldUntil : public ScenarioAction {
 public:
  // The words are those after the verb: in `test_hold_until Space Test.OnGatesOpened`, word 0 is
  // the key and word 1 the event.
  explicit HoldUntil(const ScriptStep& step)
      : key_(KeyFromName(step.words[0])), event_(step.words[1]) {}
  // Runs once per tick and asks for the key anew each time. The event is looked at before the
  // clock, so one that arrives on the very tick the second runs out still counts as success. The
  // error text is set only on the way to Failed.
  ActionStatus Tick(ScenarioActionContext& context, double, std::string& error) override {
    context.HoldKey(key_);
    if (context.TakeEvent(event_)) return ActionStatus::Done;
    if (context.StepTime() < 1.0) return ActionStatus::Running;
    error = event_ + " never came";
    return ActionStatus::Failed;
  }

 private:
  Key key_;
  std::string event_;
};
// Registration happens while this variable is initialised, before any test runs, so scripts can
// use the verb from the start. The variable itself is never read, hence the attribute.
[[maybe_unused]] const bool holdRegistered = ScenarioActions::Register(
    "test_hold_until", {2, 2, "test_hold_until KEY EVENT"},
    [](const ScriptStep& step) { return std::make_unique<HoldUntil>(step); });

// Adds an in-memory store, a headless input service and a runner to the engine fixture. A test
// passes its script to Start(), then calls Run() to advance engine and runner together, and reads
// the result.
class Runner : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    store_ = Store::OpenInMemory();
    // Prefs is reached through static calls, so it has to be pointed at this test's own store.
    // Each test begins with an empty one.
    Prefs::Bind(store_.get());
    input_ = std::make_unique<InputService>(/*headless=*/true);
    engine().AddService(input_.get());
  }
  void TearDown() override {
    // The runner goes first, while the engine and the input it works on still exist. The input
    // service is taken out of the engine and Prefs is unbound before their owners are destroyed
    // with the fixture, so neither is left with a dangling pointer.
    runner_.reset();
    engine().RemoveService(input_.get());
    Prefs::Bind(nullptr);
    EngineTest::TearDown();
  }

  // Replaces any earlier runner, so a reference or result taken from the previous one must not be
  // used afterwards. The script is always named play.txt, which is the name that failure messages
  // begin with.
  ScenarioRunner& Start(const std::string& text, ScenarioHooks hooks = {}) {
    ScriptParse parsed = ParseScript(text, "play.txt");
    EXPECT_TRUE(parsed.script) << parsed.error;
    runner_ = std::make_unique<ScenarioRunner>(std::move(*parsed.script), std::move(hooks));
    return *runner_;
  }
  /// Frames with the runner ticking after each, as the scenario service does, for at most
  /// `seconds`; `during` runs before each frame.
  const ScenarioResult& Run(double seconds, const std::function<void(double)>& during = {}) {
    // Time starts at zero in each call, but the runner keeps its place in the script, so a test
    // can stop and continue with a second Run(). `elapsed_` therefore covers the last call only,
    // and it stays below `seconds` when the script finishes early.
    double t = 0.0;
    for (; t < seconds && !runner_->Finished(); t += kFrame) {
      if (during) during(t);
      engine().RunFrame(kFrame);
      runner_->Tick(kFrame);
    }
    elapsed_ = t;
    return runner_->Result();
  }

  std::unique_ptr<Store> store_;
  std::unique_ptr<InputService> input_;
  std::unique_ptr<ScenarioRunner> runner_;
  double elapsed_ = 0.0;
};

TEST_F(Runner, AWaitForAnEventEndsWhenItIsRaisedAndTheNextStepsRun) {
  Start("wait_event Test.OnGatesOpened timeout 10\nwait 1\nexpect_event Test.OnGatesOpened\n");
  const ScenarioResult& result = Run(20.0, [](double t) {
    // Half a frame to either side picks the one frame nearest to 2 s. The time is a sum of frame
    // steps and may never equal 2.0 exactly.
    if (std::abs(t - 2.0) < kFrame / 2) gatesOpened.Raise();
  });
  EXPECT_TRUE(result.passed) << result.message;
  EXPECT_EQ(result.stepsRun, 3);
  EXPECT_NEAR(elapsed_, 3.0, 0.1) << "two seconds for the event, one of waiting";
}

TEST_F(Runner, AWaitThatRunsOutNamesTheLineTheStepAndWhatItWaitedFor) {
  Start("# nothing opens the gates\nwait 0.5\nwait_event Test.OnGatesOpened timeout 2\n");
  const ScenarioResult& result = Run(10.0);
  ASSERT_TRUE(result.finished);
  EXPECT_FALSE(result.passed);
  EXPECT_EQ(result.message,
            "play.txt:3: `wait_event Test.OnGatesOpened timeout 2`: timed out after 2 s waiting "
            "for the event Test.OnGatesOpened");
  EXPECT_NEAR(elapsed_, 2.5, 0.1);
  EXPECT_EQ(result.stepsRun, 1);
}

TEST_F(Runner, AWaitForAFieldEndsWhenItHoldsTheValueOrNamesWhatItHeld) {
  GameObject* gate = world().CreateGameObject("Gate");
  // The 0.05 after the value is a tolerance. The gate moves in steps of one frame and could pass 2
  // without ever holding it exactly. The second wait has no tolerance and watches x, which stays
  // 0.
  Start(
      "wait_field Gate Transform.position.y 2 0.05 timeout 10\n"
      "wait_field Gate Transform.position.x 1 timeout 1\n");
  const ScenarioResult& result = Run(20.0, [gate](double t) {
    gate->transform().SetPosition({0.0f, static_cast<float>(t), 0.0f});  // rising 1 m/s
  });
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.stepsRun, 1) << "the rising gate reached 2 m";
  EXPECT_EQ(result.message,
            "play.txt:2: `wait_field Gate Transform.position.x 1 timeout 1`: timed out after 1 s "
            "waiting for Transform.position.x = 1 on Gate (it is 0)");
  EXPECT_NEAR(elapsed_, 3.0, 0.1) << "two seconds' rise, one of waiting";
}

struct Failing {
  const char* script;
  const char* message;  // after "play.txt:<line>: `<step>`: "
};

// Found by gtest through the argument's namespace, so it has to live beside Failing. A failing
// case is then printed as its script line.
void PrintTo(const Failing& f, std::ostream* os) {
  *os << f.script;
}

class FailingExpectation : public Runner, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingExpectation, EndsTheRunWithWhatDidNotHold) {
  // One world serves all the cases below: 300 coins, a player name, and an inactive Gate whose
  // only child is Barrier. Changing any of it means checking the messages in the whole list.
  Prefs::SetInt("numOfCoins", 300);
  Prefs::SetString("playerName", "Ada");
  GameObject* gate = world().CreateGameObject("Gate");
  world().CreateGameObject("Barrier")->transform().SetParent(&gate->transform());
  gate->SetActive(false);
  const std::string script = std::string("wait 0.1\n") + GetParam().script + "\n";
  Start(script);
  const ScenarioResult& result = Run(5.0, [](double t) {
    // True in the first frame alone, where t is 0. The truck event is raised before the gates
    // event, and the order matters to expect_events.
    if (t < kFrame / 2) {
      truckLeft.Raise();
      gatesOpened.Raise();
    }
  });
  ASSERT_TRUE(result.finished);
  EXPECT_FALSE(result.passed);
  EXPECT_EQ(result.message,
            "play.txt:2: `" + std::string(GetParam().script) + "`: " + GetParam().message);
}

// In the expect_events case both events were raised, but the list asks for the gates first and the
// truck left before them, so the truck is the one reported. Malformed arguments such as "maybe" or
// an unknown key fail at the step as well, not when the script is parsed. The autopilot case fails
// because Start() is given no hooks here.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FailingExpectation,
    ::testing::Values(
        Failing{"expect_store numOfCoins 500",
                "expected \"numOfCoins\" = 500, the store holds 300"},
        Failing{"expect_store fuelQuantity 100",
                "expected \"fuelQuantity\" = 100, the store holds no key"},
        Failing{"expect_store playerName Bob",
                "expected \"playerName\" = Bob, the store holds Ada"},
        Failing{"expect_event Test.OnFireOut", "Test.OnFireOut was never raised"},
        Failing{"expect_no_event Test.OnGatesOpened", "Test.OnGatesOpened was raised"},
        Failing{"expect_events Test.OnGatesOpened Test.OnTruckLeft",
                "Test.OnTruckLeft was not raised after the events before it in the list"},
        Failing{"expect_active Gate true", "Gate is not active"},
        Failing{"expect_active Gate maybe", "expected true or false, not \"maybe\""},
        Failing{"expect_active Gate/Fence false", "no object \"Gate/Fence\""},
        Failing{"expect_field Gate Rocket.fuel 1", "no readable field \"Rocket.fuel\""},
        Failing{"expect_field Gate VehicleController.speed 0",
                "'Gate' has no VehicleController.speed"},
        Failing{"expect_field Gate Transform.position.y 2",
                "Transform.position.y is 0, expected 2"},
        Failing{"expect_field @Player VehicleController.speed 0",
                "no player vehicle is being driven"},
        Failing{"expect_field @Gate Transform.position.y 0",
                "\"@Gate\" is relative to the level, and no level is built"},
        Failing{"press NoSuchKey", "unknown key \"NoSuchKey\""},
        Failing{"pad_axis Sideways 0.5", "expected a pad axis (LeftX, LeftY, ...) and a number"},
        Failing{"autopilot", "this game provides no autopilot route"}));

TEST_F(Runner, ExpectationsThatHoldPassInOrder) {
  Prefs::SetInt("numOfCoins", 300);
  GameObject* gate = world().CreateGameObject("Gate");
  gate->transform().SetPosition({0.0f, 2.0f, 0.0f});
  // The field check allows 0.1 around 2.05, and the gate's height of 2.0 is only 0.05 away. The
  // events are listed in the order in which the first frame raises them, the reverse of the
  // failing case above.
  Start(
      "expect_store numOfCoins 300\n"
      "wait 0.1\n"
      "expect_events Test.OnTruckLeft Test.OnGatesOpened\n"
      "expect_no_event Test.OnFireOut\n"
      "expect_active Gate true\n"
      "expect_field Gate Transform.position.y 2.05 0.1\n"
      "expect_no_errors\n");
  const ScenarioResult& result = Run(5.0, [](double t) {
    if (t < kFrame / 2) {
      truckLeft.Raise();
      gatesOpened.Raise();
    }
  });
  EXPECT_TRUE(result.passed) << result.message;
  EXPECT_EQ(result.stepsRun, 7);
}

TEST_F(Runner, WaitsInScaledSecondsStopWhilePausedAndRealOnesDoNot) {
  // At scale 0 the engine's scaled clock stands still, while the runner is still ticked with full
  // frames. The real wait ends after its second and counts as the one step run; the scaled one
  // stays pending.
  Time::SetTimeScale(0.0f);
  Start("wait_real 1\nwait 1\n");
  Run(3.0);
  EXPECT_EQ(runner_->Result().stepsRun, 1) << "paused: the scaled wait never ends";
  EXPECT_FALSE(runner_->Finished());
  Time::SetTimeScale(1.0f);
  // Continues the same runner in the middle of its second step. None of the paused time counted
  // towards that wait, so it still takes a whole second.
  const ScenarioResult& result = Run(2.0);
  EXPECT_TRUE(result.passed) << result.message;
  EXPECT_NEAR(elapsed_, 1.0, 0.1);
}

TEST_F(Runner, AStoreWaitEndsOnTheValueAndTimesOutSayingWhatTheStoreHeld) {
  Start("wait_store numOfCoins 1000 timeout 1\n");
  // The key exists during this half second but holds 400, which must not end the wait. The right
  // value is set with half the time-out still left.
  Run(0.5, [](double) { Prefs::SetInt("numOfCoins", 400); });
  Prefs::SetInt("numOfCoins", 1000);
  EXPECT_TRUE(Run(1.0).passed);

  // The store is kept when a new script starts, so the message reports the 1000 left by the first
  // half of the test.
  Start("wait_store numOfCoins 5 timeout 1\n");
  const ScenarioResult& result = Run(3.0);
  EXPECT_EQ(result.message,
            "play.txt:1: `wait_store numOfCoins 5 timeout 1`: timed out after 1 s waiting for "
            "\"numOfCoins\" = 5 (it is 1000)");
}

TEST_F(Runner, AHeldKeyIsDownUntilItsTimeIsUp) {
  Start("hold W 0.5\nwait 0.5\n");
  bool downEarly = false;
  bool downLate = false;
  Run(5.0, [&](double t) {
    // Sampled once at 0.25 s, inside the half-second hold, and once at 0.8 s, well after it.
    if (std::abs(t - 0.25) < kFrame / 2) downEarly = Input::GetKey(Key::W);
    if (std::abs(t - 0.8) < kFrame / 2) downLate = Input::GetKey(Key::W);
  });
  EXPECT_TRUE(runner_->Result().passed) << runner_->Result().message;
  EXPECT_TRUE(downEarly);
  EXPECT_FALSE(downLate);
}

TEST_F(Runner, ARegisteredActionPlaysThroughTheKeysWhichAreLetGoWhenTheRunEnds) {
  Start("test_hold_until Space Test.OnGatesOpened\nwait 0.5\n");
  bool heldAfterTheAction = false;
  const ScenarioResult& result = Run(5.0, [&](double t) {
    // The event comes at 0.3 s and the wait of 0.5 s follows, so the run ends near 0.8 s. The
    // sample at 0.6 s falls within that wait, when the action is over but the run is not.
    if (std::abs(t - 0.3) < kFrame / 2) gatesOpened.Raise();
    if (std::abs(t - 0.6) < kFrame / 2) heldAfterTheAction = Input::GetKey(Key::Space);
  });
  EXPECT_TRUE(result.passed) << result.message;
  EXPECT_NEAR(elapsed_, 0.8, 0.1) << "the action ended on its event, then half a second's wait";
  EXPECT_TRUE(heldAfterTheAction) << "what an action holds stays held until the run ends";
  // The release shows in the input state after one more engine frame, so the key is read only
  // then.
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(Runner, AFailingActionNamesItsLineAndWhatDidNotHappen) {
  // Nothing raises the event, so the action gives up after its own second. The text it left in
  // `error` becomes the end of the message, and the key must be let go after a failure too.
  Start("wait 0.1\ntest_hold_until Space Test.OnGatesOpened\n");
  const ScenarioResult& result = Run(5.0);
  EXPECT_EQ(
      result.message,
      "play.txt:2: `test_hold_until Space Test.OnGatesOpened`: Test.OnGatesOpened never came");
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(Runner, TheAutopilotRunsTheRouteNestedAndItsFailureNamesTheRoutesLine) {
  ScenarioHooks hooks;
  hooks.route = [](std::string&) -> std::optional<Script> {
    return ParseLines({"wait 0.2", "wait_event Test.OnGatesOpened timeout 1"}, "route of Yard")
        .script;
  };
  Start("wait 0.1\nautopilot\nwait 5\n", hooks);
  const ScenarioResult& result = Run(10.0);
  EXPECT_EQ(result.message,
            "route of Yard:2: `wait_event Test.OnGatesOpened timeout 1`: timed out after 1 s "
            "waiting for the event Test.OnGatesOpened");

  // Without a route there is no inner line to name. The text the hook puts in `error` is reported
  // against the `autopilot` step itself.
  hooks.route = [](std::string& error) -> std::optional<Script> {
    error = "no level is built";
    return std::nullopt;
  };
  Start("autopilot\n", hooks);
  EXPECT_EQ(Run(1.0).message, "play.txt:1: `autopilot`: no level is built");
}

TEST_F(Runner, ErrorsLoggedFailTheExpectationThatThereAreNone) {
  ScenarioHooks hooks;
  // The runner takes the number of errors from this hook, and the same number appears in the
  // message.
  hooks.errorsLogged = [] { return 2; };
  Start("expect_no_errors\n", hooks);
  EXPECT_EQ(Run(1.0).message, "play.txt:1: `expect_no_errors`: 2 errors were logged");
}

TEST_F(Runner, AScreenshotAsksForTheFrameOfItsStepByFileName) {
  struct Asked {
    std::string file;
    double at;
    bool sceneOnly;
  };
  std::vector<Asked> asked;
  ScenarioHooks hooks;
  // Records each request in place of taking a picture. An empty string means success; any other
  // text is the reason for a failure, as the next test shows.
  hooks.screenshot = [&](const std::string& file, bool sceneOnly) {
    asked.push_back({file, Time::unscaledTime(), sceneOnly});
    return std::string();
  };
  // The extension is added only where it is missing: `menu` becomes menu.png, while pause.png
  // stays as it is. The word `scene` after the name sets the flag for a picture without the
  // interface.
  Start("wait 1\nscreenshot menu\nwait 0.5\nscreenshot pause.png\nscreenshot settings scene\n",
        hooks);
  const ScenarioResult& result = Run(5.0);
  EXPECT_TRUE(result.passed) << result.message;
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].file, "menu.png");
  EXPECT_NEAR(asked[0].at, 1.0, 0.05);
  EXPECT_FALSE(asked[0].sceneOnly);
  EXPECT_EQ(asked[1].file, "pause.png");
  EXPECT_NEAR(asked[1].at, 1.5, 0.05);
  EXPECT_EQ(asked[2].file, "settings.png");
  EXPECT_TRUE(asked[2].sceneOnly) << "the world alone, without the interface";
  // The steps after a picture wait for the frame it shows to be drawn, so what
  // they change is not in it.
  EXPECT_NEAR(asked[2].at - asked[1].at, kFrame, 1e-6);
}

TEST_F(Runner, AScreenshotThatCannotBeTakenFailsTheRunSayingWhy) {
  // No screenshot hook is given, and the step fails with an explanation instead of being passed
  // over.
  Start("screenshot menu\n");
  EXPECT_EQ(Run(1.0).message,
            "play.txt:1: `screenshot menu`: this run draws no pictures (run with --offscreen or a "
            "window)");

  ScenarioHooks hooks;
  hooks.screenshot = [](const std::string&, bool) { return std::string("the disk is full"); };
  Start("screenshot menu\nwait 1\n", hooks);
  const ScenarioResult& result = Run(2.0);
  EXPECT_FALSE(result.passed);
  EXPECT_EQ(result.message, "play.txt:1: `screenshot menu`: the disk is full");
}

}  // namespace
}  // namespace rc::test
