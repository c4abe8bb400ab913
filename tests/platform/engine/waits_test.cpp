/*
 * Checks when each kind of wait completes and what stops it: a zero time scale, deactivation or
 * destruction. A small component starts the one wait chosen by its kind, and Fire marks the end.
 * The table-driven test applies a stopper after the first frame, steps on frame by frame and
 * compares the outcome with the row. The remaining tests cover scaled timing, nesting, tweens,
 * self-destruction, cancelling and refused starts. Kind must be set before the first frame,
 * because Start reads it then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/time/tween.h"
#include "support/engine_fixture.h"

namespace rc {

// Starts one kind of wait in Start and records whether it ever completed.
class Waiter : public Behaviour {
  RC_COMPONENT(Waiter, Behaviour)
 public:
  enum class Kind { NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, AsyncDelay, Invoke };
  Kind kind = Kind::NextFrame;
  bool fired = false;
  int firedOnFrame = -1;

  // Three ways of starting are compared: an async sequence, a call by operation name and a
  // coroutine. The first two outlast deactivation of the object, as the table below expects, while
  // coroutines end with it.
  void Start() override {
    switch (kind) {
      case Kind::AsyncDelay:
        RunAsync(Wait(Kind::AsyncDelay));
        break;
      case Kind::Invoke:
        Invoke("Fire", 0.5);
        break;
      default:
        StartCoroutine(Wait(kind));
    }
  }
  void Fire() {
    fired = true;
    firedOnFrame = static_cast<int>(Time::frameCount());
  }

 private:
  Sequence Wait(Kind k) {
    switch (k) {
      case Kind::NextFrame:
        co_await NextFrame();
        break;
      case Kind::EndOfFrame:
        co_await EndOfFrame();
        break;
      case Kind::FixedStep:
        co_await FixedStep();
        break;
      case Kind::Seconds:
        co_await Seconds(0.5);
        break;
      case Kind::RealSeconds:
        co_await RealSeconds(0.5);
        break;
      case Kind::AsyncDelay:
        co_await Delay(500);
        break;
      // Start never sends Invoke here, since that kind calls Fire by name; the case completes the
      // switch over the enum.
      case Kind::Invoke:
        break;
    }
    Fire();
  }
};

// Invoke finds Fire by this name. A name that is not described here is refused, as
// InvokingAnUnknownOperationIsLoggedAndIgnored checks.
void Waiter::Describe(TypeBuilder<Waiter>& t) {
  t.Operation("Fire", &Waiter::Fire);
}
RC_REGISTER_COMPONENT(Waiter)

namespace {

enum class Stopper { None, TimeScaleZero, Deactivate, Destroy };

struct WaitCase {
  const char* name;
  Waiter::Kind kind;
  Stopper stopper;
  bool completes;
};

std::ostream& operator<<(std::ostream& os, const WaitCase& c) {
  return os << c.name;
}

class Waits : public test::EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(Waits, CompleteOrStopAsTheirKindSays) {
  const WaitCase& c = GetParam();
  GameObject* go = world().CreateGameObject("W");
  auto* waiter = go->AddComponent<Waiter>();
  waiter->kind = c.kind;
  Ref<Waiter> ref = waiter;
  bool firedWhileAlive = false;

  Frames(1);  // Start runs and the wait begins
  switch (c.stopper) {
    case Stopper::None:
      break;
    case Stopper::TimeScaleZero:
      Time::SetTimeScale(0.0f);
      break;
    case Stopper::Deactivate:
      go->SetActive(false);
      break;
    case Stopper::Destroy:
      Destroy(go);
      break;
  }
  // At 1/60 s a frame this watches about 2 s, four times the 0.5 s waits, so a wait that has not
  // completed by then counts as stopped.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // The Ref turns false once the object is destroyed, so it is tested before fired is read, and
    // the result is kept in a local that outlives the component.
    if (ref && ref->fired) firedWhileAlive = true;
  }
  EXPECT_EQ(firedWhileAlive, c.completes);
  Time::SetTimeScale(1.0f);
}

// A zero time scale holds back FixedStep, Seconds and Invoke but not frame, real-time or async
// waits. Deactivation ends the coroutine waits and spares async and Invoke; destruction ends every
// kind it is tried on. The names become test name suffixes, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Waits,
    ::testing::Values(
        WaitCase{"NextFrame", Waiter::Kind::NextFrame, Stopper::None, true},
        WaitCase{"NextFramePaused", Waiter::Kind::NextFrame, Stopper::TimeScaleZero, true},
        WaitCase{"NextFrameDeactivated", Waiter::Kind::NextFrame, Stopper::Deactivate, false},
        WaitCase{"EndOfFramePaused", Waiter::Kind::EndOfFrame, Stopper::TimeScaleZero, true},
        WaitCase{"EndOfFrameDestroyed", Waiter::Kind::EndOfFrame, Stopper::Destroy, false},
        WaitCase{"FixedStep", Waiter::Kind::FixedStep, Stopper::None, true},
        WaitCase{"FixedStepPaused", Waiter::Kind::FixedStep, Stopper::TimeScaleZero, false},
        WaitCase{"Seconds", Waiter::Kind::Seconds, Stopper::None, true},
        WaitCase{"SecondsPaused", Waiter::Kind::Seconds, Stopper::TimeScaleZero, false},
        WaitCase{"SecondsDeactivated", Waiter::Kind::Seconds, Stopper::Deactivate, false},
        WaitCase{"SecondsDestroyed", Waiter::Kind::Seconds, Stopper::Destroy, false},
        WaitCase{"RealSecondsPaused", Waiter::Kind::RealSeconds, Stopper::TimeScaleZero, true},
        WaitCase{"RealSecondsDeactivated", Waiter::Kind::RealSeconds, Stopper::Deactivate, false},
        WaitCase{"RealSecondsDestroyed", Waiter::Kind::RealSeconds, Stopper::Destroy, false},
        WaitCase{"AsyncPaused", Waiter::Kind::AsyncDelay, Stopper::TimeScaleZero, true},
        WaitCase{"AsyncDeactivated", Waiter::Kind::AsyncDelay, Stopper::Deactivate, true},
        WaitCase{"AsyncDestroyed", Waiter::Kind::AsyncDelay, Stopper::Destroy, false},
        WaitCase{"Invoke", Waiter::Kind::Invoke, Stopper::None, true},
        WaitCase{"InvokePaused", Waiter::Kind::Invoke, Stopper::TimeScaleZero, false},
        WaitCase{"InvokeDeactivated", Waiter::Kind::Invoke, Stopper::Deactivate, true},
        WaitCase{"InvokeDestroyed", Waiter::Kind::Invoke, Stopper::Destroy, false}),
    [](const auto& info) { return std::string(info.param.name); });

using Frame = test::EngineTest;

TEST_F(Frame, ScaledWaitsMeasureScaledTime) {
  GameObject* go = world().CreateGameObject("W");
  auto* waiter = go->AddComponent<Waiter>();
  waiter->kind = Waiter::Kind::Seconds;
  Time::SetTimeScale(0.5f);
  // 0.9 s at half speed is 0.45 s of scaled time, short of 0.5; the further 0.2 s brings it to
  // 0.55.
  RunFor(0.9);
  EXPECT_FALSE(waiter->fired) << "0.5 s at half speed takes a second";
  RunFor(0.2);
  EXPECT_TRUE(waiter->fired);
  Time::SetTimeScale(1.0f);
}

TEST_F(Frame, NestedSequencesRunToTheirEndInsideTheOuterOne) {
  struct Outer : Behaviour {
    std::string log;
    Sequence Inner() {
      log += "i1";
      co_await NextFrame();
      log += "i2";
    }
    Sequence Run() {
      log += "o1";
      co_await Inner();
      log += "o2";
    }
    void Start() override { StartCoroutine(Run()); }
  };
  auto* outer = world().CreateGameObject("O")->AddComponent<Outer>();
  Frames(1);
  EXPECT_EQ(outer->log, "o1i1");
  Frames(1);
  // The inner sequence ends and the outer one goes on in the same frame; o2 does not cost a frame
  // of its own.
  EXPECT_EQ(outer->log, "o1i1i2o2");
}

TEST_F(Frame, ATweenCallsItsBlendOnceAFrameFromNoughtToJustShortOfOne) {
  struct Blender : Behaviour {
    std::vector<float> seen;
    bool done = false;
    Sequence Run() {
      const std::function<void(float)> blend = [this](float f) { seen.push_back(f); };
      co_await Tween(0.25f, blend);
      done = true;
    }
    void Start() override { StartCoroutine(Run()); }
  };
  auto* blender = world().CreateGameObject("B")->AddComponent<Blender>();
  Frames(1);
  EXPECT_EQ(blender->seen, std::vector<float>{0.0f}) << "the first call in the frame it starts";
  RunFor(0.5);
  EXPECT_TRUE(blender->done);
  // 0.25 s at 60 frames a second gives 15 calls, at 0/15, 1/15 and so on up to 14/15, about 0.933.
  // The blend never gets 1.0, so code that needs the end value has to set it after the await.
  ASSERT_EQ(blender->seen.size(), 15u) << "0.25 s of 1/60 s frames";
  EXPECT_TRUE(std::is_sorted(blender->seen.begin(), blender->seen.end()));
  EXPECT_LT(blender->seen.back(), 1.0f);
  EXPECT_GT(blender->seen.back(), 0.9f);
}

TEST_F(Frame, ASequenceThatDestroysItsOwnObjectEndsCleanly) {
  struct SelfDestruct : Behaviour {
    Sequence Run() {
      co_await NextFrame();
      DestroyImmediate(&gameObject());
      // DestroyImmediate returns into the running sequence, which goes on to this await and is
      // then dropped without being resumed. Nothing after the destruction may touch the component.
      co_await NextFrame();
      ADD_FAILURE() << "resumed after its owner was destroyed";
    }
    void Start() override { StartCoroutine(Run()); }
  };
  Ref<GameObject> go = world().CreateGameObject("S");
  go->AddComponent<SelfDestruct>();
  Frames(3);
  EXPECT_FALSE(go);
  EXPECT_EQ(engine().Sequences().Count(), 0);
}

TEST_F(Frame, CancelInvokeByName) {
  GameObject* go = world().CreateGameObject("W");
  auto* waiter = go->AddComponent<Waiter>();
  waiter->kind = Waiter::Kind::Invoke;
  Frames(1);
  EXPECT_TRUE(waiter->IsInvoking("Fire"));
  waiter->CancelInvoke("Fire");
  EXPECT_FALSE(waiter->IsInvoking("Fire"));
  RunFor(1.0);
  EXPECT_FALSE(waiter->fired);
}

TEST_F(Frame, InvokingAnUnknownOperationIsLoggedAndIgnored) {
  auto* waiter = world().CreateGameObject("W")->AddComponent<Waiter>();
  waiter->kind = Waiter::Kind::NextFrame;
  waiter->Invoke("NoSuchThing", 0.1);
  EXPECT_FALSE(waiter->IsInvoking());
}

TEST_F(Frame, StartingASequenceOnAnInactiveObjectIsRefused) {
  struct Idle : Behaviour {};
  GameObject* go = world().CreateGameObject("I");
  auto* idle = go->AddComponent<Idle>();
  go->SetActive(false);
  auto forever = []() -> Sequence {
    for (;;) co_await NextFrame();
  };
  // Id 0 means not started. The sequence would never end by itself, so a count of zero shows that
  // it was not kept.
  EXPECT_EQ(idle->StartCoroutine(forever()), 0u);
  EXPECT_EQ(engine().Sequences().Count(), 0);
}

}  // namespace
}  // namespace rc
