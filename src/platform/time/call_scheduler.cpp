/*
 * Holds scheduled calls in an unsorted list; RunDue picks those whose time has come and runs them
 * in order. Cancelling only marks an entry, and RunDue removes marked ones at its end, so calls
 * may schedule or cancel others while it loops.
 */
#include "platform/time/call_scheduler.h"

#include <algorithm>

namespace rc {

void CallScheduler::Schedule(const void* owner, std::string name, double delaySeconds,
                             std::function<void()> call, double repeatSeconds) {
  // A negative delay counts as 0: at time 10, a delay of -2 is due at 10.
  calls_.push_back(Call{owner, std::move(name), clock_.Time() + std::max(0.0, delaySeconds),
                        std::max(0.0, repeatSeconds), nextOrder_++, std::move(call)});
}

void CallScheduler::Cancel(const void* owner, std::string_view name) {
  for (auto& call : calls_) {
    if (call.owner == owner && call.name == name) call.cancelled = true;
  }
}

void CallScheduler::CancelAll(const void* owner) {
  for (auto& call : calls_) {
    if (call.owner == owner) call.cancelled = true;
  }
}

bool CallScheduler::IsScheduled(const void* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner && c.name == name;
  });
}

bool CallScheduler::IsScheduled(const void* owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner; });
}

void CallScheduler::RunDue() {
  // A hair of slack, so a call due after N whole frames' worth of time runs
  // on that frame despite floating-point sums.
  const double now = clock_.Time() + 1e-7;
  // Holds order numbers because a call may grow calls_ and move its elements. Calls added
  // meanwhile wait for the next RunDue.
  std::vector<uint64_t> due;
  for (const auto& call : calls_) {
    if (!call.cancelled && call.dueAt <= now) due.push_back(call.order);
  }
  if (due.empty()) return;
  std::sort(due.begin(), due.end(), [this](uint64_t a, uint64_t b) {
    auto find = [this](uint64_t o) {
      return std::find_if(calls_.begin(), calls_.end(), [o](const Call& c) { return c.order == o; });
    };
    auto ca = find(a), cb = find(b);
    return ca->dueAt != cb->dueAt ? ca->dueAt < cb->dueAt : a < b;
  });
  for (uint64_t order : due) {
    // Looked up each time: a call may schedule or cancel others.
    auto it = std::find_if(calls_.begin(), calls_.end(),
                           [order](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled) continue;
    // Copied, since the function may reallocate calls_ while running.
    std::function<void()> fn = it->fn;
    if (it->repeat > 0.0) {
      // Counts from the due time, not from now: due at 1.0, repeated every 0.5 and run at 1.02, it
      // is next due at 1.5.
      it->dueAt += it->repeat;
    } else {
      it->cancelled = true;
    }
    fn();
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace rc
