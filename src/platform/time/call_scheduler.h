#pragma once
// Scheduled calls: run an owner's operation, registered under a name, once
// after N seconds of scaled time, or repeatedly; cancel them by name. A call
// scheduled with a delay of 0 runs at the next resume point, never inside the
// call that scheduled it. Deactivating the owner does not cancel its calls;
// destroying it does (the object layer calls CancelAll).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/clock.h"

namespace rc {

class CallScheduler {
 public:
  explicit CallScheduler(const FrameClock& clock) : clock_(clock) {}

  void Schedule(const void* owner, std::string name, double delaySeconds,
                std::function<void()> call, double repeatSeconds = 0.0);
  void Cancel(const void* owner, std::string_view name);
  void CancelAll(const void* owner);
  bool IsScheduled(const void* owner, std::string_view name) const;
  bool IsScheduled(const void* owner) const;

  /// Runs every call that is due, in order of due time (then of scheduling).
  void RunDue();

 private:
  struct Call {
    const void* owner;
    std::string name;
    double dueAt;
    double repeat;
    uint64_t order;
    std::function<void()> fn;
    bool cancelled = false;
  };
  const FrameClock& clock_;
  std::vector<Call> calls_;
  uint64_t nextOrder_ = 0;
};

}  // namespace rc
