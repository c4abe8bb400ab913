#pragma once
// SaveKeeper: keeps what the game writes going to disk, as an engine service of the running
// game. At the end of every frame it lets the store finish a background checkpoint and
// commit the writes that waited for it; after each scene load it starts a syncing checkpoint
// on the store's own thread (a power cut then loses at most the level being played). When
// the store cannot write (a full disk, a folder that is not writable), the changes wait in
// memory, the commit is tried again every second, and the player is told with a toast
// ("Progress could not be saved: the disk is full") when it starts and every half minute
// while it lasts, and once more when everything is saved again.

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace roadcrew {

class SaveKeeper : public rc::EngineService {
 public:
  static constexpr double kRetrySeconds = 1.0;
  static constexpr double kToastAgainSeconds = 30.0;

  /// `store` and `engine` must outlive the keeper.
  SaveKeeper(rc::Store& store, rc::Engine& engine);

  void BeginFrame() override;
  void EndFrame() override;

  /// The toast for a store that cannot write for `problem`.
  static std::string ToastFor(rc::StoreProblem problem);
  /// Time a frame may spend in the store.
  static constexpr std::chrono::microseconds kFrameBudget{1000};

  /// The most time one frame has spent in the store, in milliseconds.
  double LongestFrameMilliseconds() const {
    return static_cast<double>(longestFrame_.count()) / 1e6;
  }
  /// Frames that spent more than kFrameBudget in the store.
  int FramesOverBudget() const { return framesOverBudget_; }

 private:
  void CheckpointAfterSceneLoads();
  void RetryFailedWrites(double now);

  rc::Store& store_;
  rc::Engine& engine_;
  std::size_t scenesSeen_ = 0;
  bool failing_ = false;
  double nextRetry_ = 0.0;
  double nextToast_ = 0.0;
  std::chrono::nanoseconds frameStart_{0};
  std::chrono::nanoseconds longestFrame_{0};
  int framesOverBudget_ = 0;
};

}  // namespace roadcrew
