/*
 * Runs an AdNetwork on a private thread fed by a queue of closures. A public request is wrapped by
 * Post, taken by Run and executed on the core under coreMutex_; what the core raises meanwhile
 * collects in outbox_ and is delivered after that lock is released. queueMutex_ separately guards
 * the queue and the busy and stopping flags, so posting does not wait for a running request.
 */
#include "platform/ads/worker_ad_network.h"

namespace rc {

namespace {

// Re-raises every notification of `from` on `to`, through `outbox`, so the
// core's notifications are delivered after the core's lock is released.
template <class... Args>
void Relay(Signal<Args...>& from, Signal<Args...>& to, std::vector<std::function<void()>>& outbox) {
  // The arguments are captured by value because delivery happens after the core's raise has
  // returned. The signal and the outbox are held by reference and must outlive the core's
  // handlers.
  from.Add(
      [&to, &outbox](Args... args) { outbox.push_back([&to, args...] { to.Raise(args...); }); });
}

}  // namespace

WorkerAdNetwork::WorkerAdNetwork(AdNetworkSettings settings) : core_(std::move(settings)) {
  // The relays are attached before the thread starts, so no request can run on the core while its
  // notifications lead nowhere.
  ForwardNotifications();
  thread_ = std::thread([this] { Run(); });
}

WorkerAdNetwork::~WorkerAdNetwork() {
  {
    // The flag is set under the lock so the worker cannot check its condition, miss the change and
    // then sleep through the wake-up.
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void WorkerAdNetwork::ForwardNotifications() {
  Relay(core_.onInitialized, onInitialized, outbox_);
  Relay(core_.onLoaded, onLoaded, outbox_);
  Relay(core_.onLoadFailed, onLoadFailed, outbox_);
  Relay(core_.onDisplayed, onDisplayed, outbox_);
  Relay(core_.onDisplayFailed, onDisplayFailed, outbox_);
  Relay(core_.onClicked, onClicked, outbox_);
  Relay(core_.onHidden, onHidden, outbox_);
  Relay(core_.onRewardReceived, onRewardReceived, outbox_);
  Relay(core_.onRevenuePaid, onRevenuePaid, outbox_);
}

AdNetworkSettings WorkerAdNetwork::Settings() const {
  std::lock_guard lock(coreMutex_);
  return core_.Settings();
}

void WorkerAdNetwork::SetSettings(AdNetworkSettings settings) {
  Post([settings = std::move(settings)](AdNetwork& core) mutable {
    core.SetSettings(std::move(settings));
  });
}

void WorkerAdNetwork::Post(Request request) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(request));
  }
  wake_.notify_one();
}

void WorkerAdNetwork::Run() {
  std::unique_lock lock(queueMutex_);
  for (;;) {
    // When stopping, a non-empty queue still passes the check below, so the remaining requests run
    // before the thread exits.
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with nothing left to do
    Request request = std::move(queue_.front());
    queue_.pop_front();
    // The queue may already be empty while this request is still running; busy_ keeps WaitIdle
    // from reporting idle in that gap.
    busy_ = true;
    lock.unlock();
    std::vector<std::function<void()>> deliveries;
    {
      std::lock_guard core(coreMutex_);
      request(core_);
      // The swap takes this request's notifications and leaves the outbox empty for the next one.
      deliveries.swap(outbox_);
    }
    // Handlers run with no lock held, so they may read or request more.
    for (const auto& deliver : deliveries) deliver();
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

// Delivery counts as busy time, so a call from a notification handler cannot succeed: it blocks
// the worker for the whole bound and returns false.
bool WorkerAdNetwork::WaitIdle(std::chrono::milliseconds bound) {
  std::unique_lock lock(queueMutex_);
  return idle_.wait_for(lock, bound, [this] { return queue_.empty() && !busy_; });
}

void WorkerAdNetwork::Initialize(const std::string& sdkKey) {
  Post([sdkKey](AdNetwork& core) { core.Initialize(sdkKey); });
}

void WorkerAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  Post([format, adUnitId](AdNetwork& core) { core.Load(format, adUnitId); });
}

void WorkerAdNetwork::Show(const std::string& adUnitId) {
  Post([adUnitId](AdNetwork& core) { core.Show(adUnitId); });
}

void WorkerAdNetwork::Destroy(const std::string& adUnitId) {
  Post([adUnitId](AdNetwork& core) { core.Destroy(adUnitId); });
}

void WorkerAdNetwork::CloseShowing() {
  Post([](AdNetwork& core) { core.CloseShowing(); });
}

void WorkerAdNetwork::ClickShowing() {
  Post([](AdNetwork& core) { core.ClickShowing(); });
}

void WorkerAdNetwork::Advance(double seconds) {
  Post([seconds](AdNetwork& core) { core.Update(seconds); });
}

bool WorkerAdNetwork::IsInitialized() const {
  std::lock_guard lock(coreMutex_);
  return core_.IsInitialized();
}

bool WorkerAdNetwork::IsReady(const std::string& adUnitId) const {
  std::lock_guard lock(coreMutex_);
  return core_.IsReady(adUnitId);
}

std::optional<AdNetwork::Showing> WorkerAdNetwork::ShowingAd() const {
  std::lock_guard lock(coreMutex_);
  return core_.ShowingAd();
}

}  // namespace rc
