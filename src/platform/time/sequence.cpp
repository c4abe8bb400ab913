/*
 * Passes control between nested coroutines by symmetric transfer, and hands timed and conditional
 * waits to the scheduler that is resuming the current sequence.
 */
#include "platform/time/sequence.h"

#include <cassert>

#include "platform/time/sequence_scheduler.h"

namespace rc {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) const noexcept {
  // A nested sequence resumes its parent directly. A root returns control to whoever called
  // resume().
  if (auto parent = h.promise().continuation) return parent;
  return std::noop_coroutine();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<> awaiting) noexcept {
  // Must be set before the child runs, because the child's end reads it to find its way back.
  handle_.promise().continuation = awaiting;
  return handle_;
}

void Sequence::await_resume() const {
  // Rethrows the child's stored exception inside the parent, which may catch it.
  if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> handle) {
  SequenceScheduler* scheduler = SequenceScheduler::Running();
  assert(scheduler && "a sequence waited outside a scheduler; start it with StartCoroutine");
  scheduler->Suspend(handle, std::move(wait));
}

}  // namespace rc
