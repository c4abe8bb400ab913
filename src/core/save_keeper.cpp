/*
 * Runs the store's upkeep once a frame and measures what it costs. BeginFrame notes the store's
 * running total of caller time; EndFrame polls, checkpoints and retries before subtracting it, so
 * that work counts towards the frame too.
 */
#include "core/save_keeper.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/ads/toast.h"

namespace roadcrew {

SaveKeeper::SaveKeeper(rc::Store& store, rc::Engine& engine) : store_(store), engine_(engine) {}

std::string SaveKeeper::ToastFor(rc::StoreProblem problem) {
  switch (problem) {
    case rc::StoreProblem::kDiskFull:
      return "Progress could not be saved: the disk is full";
    case rc::StoreProblem::kNotWritable:
      return "Progress could not be saved: the data folder is not writable";
    case rc::StoreProblem::kIoError:
      break;
  }
  return "Progress could not be saved: the store file cannot be written";
}

void SaveKeeper::BeginFrame() {
  frameStart_ = store_.CallerTime();
}

void SaveKeeper::EndFrame() {
  store_.Poll();
  CheckpointAfterSceneLoads();
  // Unscaled time keeps retries and toasts coming while the game is paused.
  RetryFailedWrites(engine_.Clock().UnscaledTime());
  const std::chrono::nanoseconds spent = store_.CallerTime() - frameStart_;
  longestFrame_ = std::max(longestFrame_, spent);
  framesOverBudget_ += spent > kFrameBudget;
}

// A scene load is a quiet moment: what the last level wrote is synced while the new one
// starts.
void SaveKeeper::CheckpointAfterSceneLoads() {
  const std::size_t loads = engine_.Scenes().Records().size();
  // Compares the number of load records, so several loads within one frame start one checkpoint.
  if (loads == scenesSeen_) return;
  scenesSeen_ = loads;
  store_.CheckpointSoon();
}

void SaveKeeper::RetryFailedWrites(double now) {
  if (!store_.failure()) {
    if (failing_) rc::Toast::Show("Progress saved");
    failing_ = false;
    return;
  }
  // On the first failing frame, say at 10 s, the toast is due at once and the first retry at 11 s;
  // the next toast follows at 40 s.
  if (!failing_) {
    failing_ = true;
    nextRetry_ = now + kRetrySeconds;
    nextToast_ = now;
  }
  if (now >= nextRetry_) {
    nextRetry_ = now + kRetrySeconds;
    // `failing_` stays set here, which is what lets the next frame's check announce the recovery.
    if (store_.Flush()) return;  // the toast of success comes next frame
  }
  if (now >= nextToast_ && store_.failure()) {
    nextToast_ = now + kToastAgainSeconds;
    rc::Toast::Show(ToastFor(store_.failure()->problem));
  }
}

}  // namespace roadcrew
