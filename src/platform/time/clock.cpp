/*
 * Turns measured frame lengths into scaled time and whole fixed steps, and lets Time forward to
 * whichever clock is bound. BeginFrame fills the accumulator that TakeFixedSteps empties, so it
 * comes first in a frame.
 */
#include "platform/time/clock.h"

#include <algorithm>
#include <cassert>

namespace rc {

void FrameClock::BeginFrame(double unscaledSeconds) {
  unscaledSeconds = std::max(0.0, unscaledSeconds);
  unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
  unscaledTime_ += unscaledSeconds;
  // The cap applies before scaling, and only to scaled time; unscaledTime_ receives the full
  // length.
  const double scaled = std::min<double>(unscaledSeconds, kMaximumDeltaTime) * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;
  accumulator_ += scaled;
  ++frameCount_;
}

int FrameClock::TakeFixedSteps() {
  // A small tolerance keeps 0.02 s of accumulated float time from missing its
  // step through rounding.
  constexpr double kEpsilon = 1e-9;
  int steps = 0;
  // With steps of 0.02, an accumulated 0.05 gives 2 steps and leaves 0.01 for later frames.
  while (accumulator_ + kEpsilon >= kFixedDeltaTime) {
    accumulator_ -= kFixedDeltaTime;
    ++steps;
  }
  // The tolerance can push the remainder just below zero.
  accumulator_ = std::max(0.0, accumulator_);
  return steps;
}

void FrameClock::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += kFixedDeltaTime;
  ++fixedStepCount_;
}

void FrameClock::EndFixedStep() { inFixedStep_ = false; }

void FrameClock::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

FrameClock* Time::clock_ = nullptr;

// The clock is borrowed, so it must outlive its use through Time.
void Time::Bind(FrameClock* clock) { clock_ = clock; }

FrameClock& Time::Clock() {
  assert(clock_ && "no engine is running: Time has no clock");
  return *clock_;
}

float Time::deltaTime() { return Clock().DeltaTime(); }
float Time::unscaledDeltaTime() { return Clock().UnscaledDeltaTime(); }
double Time::time() { return Clock().Time(); }
double Time::unscaledTime() { return Clock().UnscaledTime(); }
float Time::timeScale() { return Clock().TimeScale(); }
void Time::SetTimeScale(float scale) { Clock().SetTimeScale(scale); }
int64_t Time::frameCount() { return Clock().FrameCount(); }

}  // namespace rc
