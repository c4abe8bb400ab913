#pragma once
// The frame clock: scaled and unscaled frame time, the global time scale and
// the fixed physics step. One FrameClock belongs to the engine; game code reads
// it through the static Time facade, the way a game engine's Time class works.

#include <cstdint>

namespace rc {

class FrameClock {
 public:
  /// Seconds of scaled time per fixed step.
  static constexpr float kFixedDeltaTime = 0.02f;
  /// A frame never advances scaled time by more than this (seconds), so a
  /// stall (a breakpoint, a slow load) does not become a burst of fixed steps.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  /// Starts a frame that took `unscaledSeconds` of real (or simulated) time.
  void BeginFrame(double unscaledSeconds);
  /// Number of fixed steps this frame owes, consuming them from the accumulator.
  int TakeFixedSteps();
  void BeginFixedStep();
  void EndFixedStep();

  float TimeScale() const { return timeScale_; }
  /// Negative values are clamped to 0; 0 pauses scaled time and fixed steps.
  void SetTimeScale(float scale);

  /// Scaled seconds of this frame, or the fixed step inside a fixed step.
  float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since start (the fixed-step time inside a fixed step).
  double Time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double UnscaledTime() const { return unscaledTime_; }
  double FixedTime() const { return fixedTime_; }
  bool InFixedStep() const { return inFixedStep_; }
  int64_t FrameCount() const { return frameCount_; }
  int64_t FixedStepCount() const { return fixedStepCount_; }
  /// Fraction (0..1) of a fixed step left in the accumulator, for interpolating
  /// physics poses at render time.
  float FixedAlpha() const { return static_cast<float>(accumulator_ / kFixedDeltaTime); }

 private:
  float timeScale_ = 1.0f;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  bool inFixedStep_ = false;
  int64_t frameCount_ = 0;
  int64_t fixedStepCount_ = 0;
};

/// Static access to the engine's frame clock, for game code.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return FrameClock::kFixedDeltaTime; }
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();

  /// The clock the facade reads; set by the engine that owns it.
  static void Bind(FrameClock* clock);
  static FrameClock& Clock();

 private:
  static FrameClock* clock_;
};

}  // namespace rc
