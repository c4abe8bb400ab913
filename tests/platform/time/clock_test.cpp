/*
 * Feeds a FrameClock made-up frame lengths through BeginFrame and checks the scaled time, unscaled
 * time and fixed steps that follow, so no real time passes.
 */
#include <gtest/gtest.h>

#include "platform/time/clock.h"

namespace rc {
namespace {

TEST(FrameClock, FixedStepsFollowScaledTime) {
  FrameClock clock;
  int steps = 0;
  for (int i = 0; i < 60; ++i) {
    clock.BeginFrame(1.0 / 60.0);
    steps += clock.TakeFixedSteps();
  }
  EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
  EXPECT_NEAR(clock.Time(), 1.0, 1e-9);

  // At scale 0 the one-second frame adds only to unscaled time, 1 + 1 = 2.
  clock.SetTimeScale(0.0f);
  clock.BeginFrame(1.0);
  EXPECT_EQ(clock.TakeFixedSteps(), 0);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.0f);
  EXPECT_NEAR(clock.UnscaledTime(), 2.0, 1e-9);
}

TEST(FrameClock, LongFramesAreClampedAndScaleIsNeverNegative) {
  FrameClock clock;
  clock.BeginFrame(5.0);
  EXPECT_NEAR(clock.Time(), FrameClock::kMaximumDeltaTime, 1e-6);
  EXPECT_NEAR(clock.UnscaledTime(), 5.0, 1e-9);
  clock.SetTimeScale(-2.0f);
  EXPECT_EQ(clock.TimeScale(), 0.0f);
}

TEST(FrameClock, DeltaTimeInsideAFixedStepIsTheStep) {
  FrameClock clock;
  clock.BeginFrame(0.05);
  // 0.05 holds two whole steps of 0.02; the remaining 0.01 is not enough for a third.
  ASSERT_EQ(clock.TakeFixedSteps(), 2);
  clock.BeginFixedStep();
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.02f);
  EXPECT_TRUE(clock.InFixedStep());
  clock.EndFixedStep();
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.05f);
}

}  // namespace
}  // namespace rc
