#pragma once
// WorkerAdNetwork: the simulated network of an SDK that notifies on its own
// thread, as a fallback SDK may. It runs the same core as AdNetwork on a
// worker thread: requests from the game (initialise, load, show, destroy,
// close) are queued to the worker, and every notification is raised on the
// worker thread, never on the main loop. Handlers must therefore only hand
// what they learn to the main loop (a flag, a queue) and must not capture
// objects that may be destroyed meanwhile.
//
// Reads (IsReady, ShowingAd...) may be made from any thread. The worker's
// clock is advanced from the main loop (AdService, once a frame), so times
// follow the engine's clock; WaitIdle lets the frame wait until the worker
// has delivered what came due, which keeps headless runs reproducible.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/ads/ad_network.h"

namespace rc {

class WorkerAdNetwork {
 public:
  explicit WorkerAdNetwork(AdNetworkSettings settings);
  ~WorkerAdNetwork();  // finishes what is queued, then joins the worker
  WorkerAdNetwork(const WorkerAdNetwork&) = delete;
  WorkerAdNetwork& operator=(const WorkerAdNetwork&) = delete;

  AdNetworkSettings Settings() const;
  void SetSettings(AdNetworkSettings settings);

  // Requests, carried out on the worker in the order made.
  void Initialize(const std::string& sdkKey);
  void Load(AdFormat format, const std::string& adUnitId);
  void Show(const std::string& adUnitId);
  void Destroy(const std::string& adUnitId);
  void CloseShowing();
  void ClickShowing();
  /// Advances the worker's clock by `seconds`.
  void Advance(double seconds);

  // Reads, from any thread; they see the requests the worker has carried out.
  bool IsInitialized() const;
  bool IsReady(const std::string& adUnitId) const;
  std::optional<AdNetwork::Showing> ShowingAd() const;

  /// Waits until every request made so far has run and its notifications have
  /// been delivered, or `bound` has passed; true when idle.
  bool WaitIdle(std::chrono::milliseconds bound);
  /// The worker's thread id (tests check where notifications arrive).
  std::thread::id WorkerThreadId() const { return thread_.get_id(); }

  // Notifications, raised on the worker thread.
  Signal<> onInitialized;
  Signal<std::string, AdInfo> onLoaded;
  Signal<std::string, int> onLoadFailed;
  Signal<std::string, AdInfo> onDisplayed;
  Signal<std::string, int> onDisplayFailed;
  Signal<std::string, AdInfo> onClicked;
  Signal<std::string, AdInfo> onHidden;
  Signal<std::string, AdReward, AdInfo> onRewardReceived;
  Signal<std::string, AdInfo> onRevenuePaid;

 private:
  using Request = std::function<void(AdNetwork&)>;
  void Post(Request request);
  void Run();
  void ForwardNotifications();

  mutable std::mutex coreMutex_;  // guards core_ and outbox_
  AdNetwork core_;
  std::vector<std::function<void()>> outbox_;  // notifications raised by the core, to deliver

  std::mutex queueMutex_;  // guards the fields below
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Request> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace rc
