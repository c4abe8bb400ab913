#include "platform/time/sequence_scheduler.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace rc {

struct SequenceScheduler::Entry {
  SequenceId id = 0;
  const void* owner = nullptr;
  SequencePolicy policy = SequencePolicy::Sequence;
  Sequence::Handle root;
  std::coroutine_handle<> resumeAt;  // innermost suspended frame
  Wait wait;
  double wakeAt = 0.0;        // timed waits: clock value to reach
  int64_t registeredPass = 0;  // frame, or pass of the wait's phase, at suspension
  bool running = false;
  bool dead = false;
};

thread_local SequenceScheduler* SequenceScheduler::running_ = nullptr;

SequenceScheduler::SequenceScheduler(const FrameClock& clock) : clock_(clock) {}

SequenceScheduler::~SequenceScheduler() {
  for (auto& entry : entries_) {
    if (entry->root) entry->root.destroy();
  }
}

SequenceId SequenceScheduler::Start(const void* owner, SequencePolicy policy, Sequence sequence) {
  if (!sequence.Valid()) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->policy = policy;
  entry->root = sequence.Release();
  entry->resumeAt = entry->root;
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  Resume(ref);
  return ref.dead ? 0 : ref.id;
}

void SequenceScheduler::Suspend(std::coroutine_handle<> at, Wait wait) {
  Entry& entry = *current_;
  entry.resumeAt = at;
  entry.wait = std::move(wait);
  switch (entry.wait.kind) {
    case Wait::Kind::ScaledSeconds:
      entry.wakeAt = clock_.Time() + entry.wait.seconds;
      break;
    case Wait::Kind::RealSeconds:
      entry.wakeAt = clock_.UnscaledTime() + entry.wait.seconds;
      break;
    default:
      entry.wakeAt = 0.0;
  }
  switch (entry.wait.kind) {
    case Wait::Kind::EndOfFrame:
      entry.registeredPass = endOfFramePasses_;
      break;
    case Wait::Kind::FixedStep:
      entry.registeredPass = fixedPasses_;
      break;
    default:
      // Frame-based waits resume on a later frame, never the one they began in.
      entry.registeredPass = clock_.FrameCount();
  }
}

void SequenceScheduler::Resume(Entry& entry) {
  Entry* outerEntry = current_;
  SequenceScheduler* outerScheduler = running_;
  current_ = &entry;
  running_ = this;
  entry.running = true;
  entry.resumeAt.resume();
  entry.running = false;
  current_ = outerEntry;
  running_ = outerScheduler;

  if (entry.root.done()) {
    if (entry.root.promise().exception) {
      try {
        std::rethrow_exception(entry.root.promise().exception);
      } catch (const std::exception& e) {
        spdlog::error("A sequence stopped with an error: {}", e.what());
      } catch (...) {
        spdlog::error("A sequence stopped with an unknown error");
      }
    }
    entry.dead = true;
  }
  if (entry.dead) Kill(entry);
}

void SequenceScheduler::Kill(Entry& entry) {
  entry.dead = true;
  sweepNeeded_ = true;
  // A sequence that stops itself (or destroys its owner) while running keeps
  // its frame until it suspends or ends; Resume() then finishes the kill.
  if (entry.running || !entry.root) return;
  auto root = std::exchange(entry.root, {});
  root.destroy();
}

void SequenceScheduler::Stop(SequenceId id) {
  for (auto& entry : entries_) {
    if (entry->id == id && !entry->dead) Kill(*entry);
  }
}

void SequenceScheduler::StopAll(const void* owner) {
  for (auto& entry : entries_) {
    if (entry->owner == owner && !entry->dead) Kill(*entry);
  }
}

void SequenceScheduler::StopAll(const void* owner, SequencePolicy onlyPolicy) {
  for (auto& entry : entries_) {
    if (entry->owner == owner && entry->policy == onlyPolicy && !entry->dead) Kill(*entry);
  }
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const auto& e) { return e->id == id && !e->dead; });
}

int SequenceScheduler::CountFor(const void* owner) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [owner](const auto& e) {
    return e->owner == owner && !e->dead;
  }));
}

int SequenceScheduler::Count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

namespace {
// Frame times add up in floating point: 60 frames of 1/60 s come to a hair
// under a second, which must still count as the second having passed.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

bool SequenceScheduler::IsDue(const Entry& entry, Phase phase) const {
  if (entry.dead || entry.running) return false;
  switch (entry.wait.kind) {
    case Wait::Kind::FixedStep:
      return phase == Phase::FixedStep && fixedPasses_ > entry.registeredPass;
    case Wait::Kind::EndOfFrame:
      return phase == Phase::EndOfFrame && endOfFramePasses_ > entry.registeredPass;
    case Wait::Kind::NextFrame:
      return phase == Phase::AfterUpdate && clock_.FrameCount() > entry.registeredPass;
    case Wait::Kind::ScaledSeconds:
      return phase == Phase::AfterUpdate && clock_.FrameCount() > entry.registeredPass &&
             clock_.Time() + kTimeEpsilon >= entry.wakeAt;
    case Wait::Kind::RealSeconds:
      return phase == Phase::AfterUpdate && clock_.FrameCount() > entry.registeredPass &&
             clock_.UnscaledTime() + kTimeEpsilon >= entry.wakeAt;
    case Wait::Kind::Until:
      return phase == Phase::AfterUpdate && clock_.FrameCount() > entry.registeredPass &&
             entry.wait.condition && entry.wait.condition();
  }
  return false;
}

void SequenceScheduler::RunPhase(Phase phase) {
  switch (phase) {
    case Phase::FixedStep:
      ++fixedPasses_;
      break;
    case Phase::AfterUpdate:
      break;
    case Phase::EndOfFrame:
      ++endOfFramePasses_;
      break;
  }
  // Sequences started during this pass are appended; only those present at
  // its start are considered, and each is looked up again by index because
  // resuming one may start others (which reallocates the list).
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (IsDue(entry, phase)) Resume(entry);
  }
  Sweep();
}

void SequenceScheduler::Sweep() {
  if (!sweepNeeded_ || current_) return;
  sweepNeeded_ = false;
  std::erase_if(entries_, [](const auto& e) { return e->dead && !e->running && !e->root; });
}

void SequenceScheduler::RunFixedStep() { RunPhase(Phase::FixedStep); }
void SequenceScheduler::RunAfterUpdate() { RunPhase(Phase::AfterUpdate); }
void SequenceScheduler::RunEndOfFrame() { RunPhase(Phase::EndOfFrame); }

}  // namespace rc
