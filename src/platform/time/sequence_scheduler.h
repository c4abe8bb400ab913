#pragma once
// Runs sequences on the main loop at the points of the frame their waits name.
//
// Each sequence has an owner (an opaque pointer, in practice a behaviour) and a
// policy. `Sequence` policy: stopped when the owner stops it, is deactivated or
// destroyed. `Async` policy (asynchronous routines): keeps running while the
// owner is inactive and while the game is paused, and is dropped only when the
// owner is destroyed. The object layer tells the scheduler about deactivation
// and destruction; the scheduler never looks at objects itself.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/time/clock.h"
#include "platform/time/sequence.h"

namespace rc {

enum class SequencePolicy : uint8_t { Sequence, Async };

/// Identifies a started sequence; 0 is "none".
using SequenceId = uint64_t;

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const FrameClock& clock);
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  /// Starts `sequence` and runs it at once up to its first wait. Returns 0 when
  /// it finished without waiting.
  SequenceId Start(const void* owner, SequencePolicy policy, Sequence sequence);
  void Stop(SequenceId id);
  /// Stops every sequence of `owner`; with `onlyPolicy`, only those of that policy.
  void StopAll(const void* owner);
  void StopAll(const void* owner, SequencePolicy onlyPolicy);
  bool IsRunning(SequenceId id) const;
  int CountFor(const void* owner) const;
  int Count() const;

  // Resume points, called by the engine's frame in this order.
  void RunFixedStep();
  void RunAfterUpdate();
  void RunEndOfFrame();

  /// The scheduler that is resuming a sequence right now (for waits).
  static SequenceScheduler* Running() { return running_; }
  void Suspend(std::coroutine_handle<> at, Wait wait);

 private:
  struct Entry;
  enum class Phase : uint8_t { FixedStep, AfterUpdate, EndOfFrame };

  void Resume(Entry& entry);
  void RunPhase(Phase phase);
  bool IsDue(const Entry& entry, Phase phase) const;
  void Kill(Entry& entry);
  void Sweep();

  const FrameClock& clock_;
  std::vector<std::unique_ptr<Entry>> entries_;
  SequenceId nextId_ = 1;
  int64_t endOfFramePasses_ = 0;
  int64_t fixedPasses_ = 0;
  Entry* current_ = nullptr;
  bool sweepNeeded_ = false;

  static thread_local SequenceScheduler* running_;
};

}  // namespace rc
