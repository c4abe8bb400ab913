#pragma once
// Sequences: C++20 coroutines that run a behaviour over several frames.
//
//   Sequence Blink() {
//     light->SetActive(false);
//     co_await Seconds(0.5f);      // scaled seconds: stalls while paused
//     light->SetActive(true);
//   }
//
// A sequence waits for the next frame, the end of the frame, the next fixed
// step, a number of scaled or real seconds, a condition, or another sequence
// (which then runs nested, to its end). It is started by a SequenceScheduler on
// behalf of an owner; the owner's policy says what stops it (see Policy).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace rc {

class SequenceScheduler;

/// What a suspended sequence waits for.
struct Wait {
  enum class Kind : uint8_t { NextFrame, EndOfFrame, FixedStep, ScaledSeconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> condition;  // Until: resumes once it returns true

  static Wait Of(Kind kind, double seconds = 0.0, std::function<bool()> condition = {}) {
    Wait w;
    w.kind = kind;
    w.seconds = seconds;
    w.condition = std::move(condition);
    return w;
  }
};

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) const noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { exception = std::current_exception(); }

    std::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested
    std::exception_ptr exception;
  };

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool Valid() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine frame to the caller (the scheduler), which then owns it.
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it nested inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
  void await_resume() const;

 private:
  Handle handle_;
};

/// The awaitable behind every wait; suspends into the running scheduler.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const noexcept {}
};

/// Resumes after the next frame's updates.
inline WaitAwaiter NextFrame() { return {Wait::Of(Wait::Kind::NextFrame)}; }
/// Resumes at the end of this frame, after rendering.
inline WaitAwaiter EndOfFrame() { return {Wait::Of(Wait::Kind::EndOfFrame)}; }
/// Resumes after the next fixed physics step and its callbacks.
inline WaitAwaiter FixedStep() { return {Wait::Of(Wait::Kind::FixedStep)}; }
/// Resumes after `seconds` of scaled time (stalls while the time scale is 0).
inline WaitAwaiter Seconds(double seconds) {
  return {Wait::Of(Wait::Kind::ScaledSeconds, seconds)};
}
/// Resumes after `seconds` of real time (keeps counting while paused).
inline WaitAwaiter RealSeconds(double seconds) {
  return {Wait::Of(Wait::Kind::RealSeconds, seconds)};
}
/// Real-time millisecond delay of an asynchronous routine.
inline WaitAwaiter Delay(int milliseconds) {
  return {Wait::Of(Wait::Kind::RealSeconds, milliseconds / 1000.0)};
}
/// Resumes on the first frame (checked after updates) on which `condition` holds.
/// Pass a named callable, not a lambda written inside the co_await: g++ 12
/// destroys a capturing lambda temporary of a co_await expression twice.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {Wait::Of(Wait::Kind::Until, 0.0, std::move(condition))};
}

}  // namespace rc
