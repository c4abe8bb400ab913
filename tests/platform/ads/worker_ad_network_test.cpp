/*
 * Checks the ad network that does its work on its own thread. Requests and time steps are queued
 * from the test's thread, the worker carries them out in order and calls the handlers itself, and
 * WaitIdle lets the test wait until the queue has been dealt with before it looks at results.
 * Whatever a handler shares with the test is therefore atomic or guarded by a mutex.
 */
#include "platform/ads/worker_ad_network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ad_ids.h"

namespace rc {
namespace {

using namespace std::chrono_literals;

using test::kKey;
// The fallback network takes AdMob-style unit ids only.
const std::string kAdMobInter = "ca-app-pub-3940256099942544/1033173712";

AdNetworkSettings FallbackScript(const std::string& text) {
  AdNetworkSettings s;
  s.networkName = "Fallback";
  // Searching from position 0 only makes this a prefix test; the same text further along in an id
  // doesn't count.
  s.isValidAdUnitId = [](const std::string& id) { return id.rfind("ca-app-pub-", 0) == 0; };
  std::string error;
  EXPECT_TRUE(AdNetworkSettings::Parse(text, s, error)) << error;
  return s;
}

// Notifications as (line, thread) pairs, guarded: they arrive on the worker.
struct Inbox {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::thread::id>> seen;
  // Has to be called from inside the handler, since it notes the thread it runs on.
  void Add(std::string line) {
    std::lock_guard lock(mutex);
    seen.emplace_back(std::move(line), std::this_thread::get_id());
  }
  // Returns a copy made under the lock, so the caller can compare it while the worker keeps
  // adding.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& [line, thread] : seen) out.push_back(line);
    return out;
  }
};

// Waits after each 0.1 s, so the worker has handled one step before the next is queued.
void Step(WorkerAdNetwork& n, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
    n.Advance(0.1);
    ASSERT_TRUE(n.WaitIdle(2s));
  }
}

// The handlers are added before Initialize, or the first notification could be missed. The
// scripted ad ends after 1 s and reports its reward twice, both times before the hide.
TEST(WorkerAdNetwork, NotifiesOnItsWorkerThreadInTheOrderOfTheRequests) {
  WorkerAdNetwork network(FallbackScript("display=1,close=end,rewards=2"));
  Inbox inbox;
  network.onInitialized.Add([&] { inbox.Add("initialized"); });
  network.onLoaded.Add([&](const std::string&, const AdInfo&) { inbox.Add("loaded"); });
  network.onDisplayed.Add([&](const std::string&, const AdInfo&) { inbox.Add("displayed"); });
  network.onRevenuePaid.Add([&](const std::string&, const AdInfo&) { inbox.Add("paid"); });
  network.onRewardReceived.Add(
      [&](const std::string&, const AdReward&, const AdInfo&) { inbox.Add("reward"); });
  network.onHidden.Add([&](const std::string&, const AdInfo&) { inbox.Add("hidden"); });

  network.Initialize(kKey);
  Step(network, 1.0);
  network.Load(AdFormat::Rewarded, kAdMobInter);
  Step(network, 1.0);
  ASSERT_TRUE(network.IsReady(kAdMobInter));
  network.Show(kAdMobInter);
  Step(network, 2.0);

  EXPECT_EQ(inbox.Lines(), (std::vector<std::string>{"initialized", "loaded", "displayed", "paid",
                                                     "reward", "reward", "hidden"}));
  // The last step left the worker idle and nothing further is requested, so the list no longer
  // changes while it is read without the mutex.
  for (const auto& [line, thread] : inbox.seen) {
    EXPECT_EQ(thread, network.WorkerThreadId()) << line;
    EXPECT_NE(thread, std::this_thread::get_id()) << line;
  }
}

TEST(WorkerAdNetwork, AHandlerMayReadAndRequestFromInsideANotification) {
  WorkerAdNetwork network(FallbackScript("fill=never,load=0.5"));
  std::atomic<int> failures{0};
  // Starts as true, so reading false at the end proves that the handler ran and stored its answer.
  std::atomic<bool> readyInHandler{true};
  network.onLoadFailed.Add([&](const std::string& id, int) {
    readyInHandler = network.IsReady(id);
    // Failures one and two each ask for another load and the third doesn't, so three tries of 0.5
    // s fit well within the 3 s run. A network that held a plain lock while calling handlers would
    // hang here.
    if (++failures < 3) network.Load(AdFormat::Interstitial, id);  // a retry from the worker
  });
  network.Initialize(kKey);
  Step(network, 1.0);
  network.Load(AdFormat::Interstitial, kAdMobInter);
  Step(network, 3.0);
  EXPECT_EQ(failures.load(), 3);
  EXPECT_FALSE(readyInHandler.load());
}

// The counter lives outside the inner scope because the worker may still raise it while the
// network is being destroyed.
TEST(WorkerAdNetwork, DestroyingItWithRequestsQueuedFinishesCleanly) {
  std::atomic<int> loads{0};
  {
    WorkerAdNetwork network(FallbackScript("load=0,init=0"));
    network.onLoaded.Add([&](const std::string&, const AdInfo&) { ++loads; });
    network.Initialize(kKey);
    network.Advance(0.0);
    for (int i = 0; i < 200; ++i) {
      // Without this the unit would still hold its ad from the round before, and the count relies
      // on each round loading anew.
      network.Destroy(kAdMobInter);
      network.Load(AdFormat::Interstitial, kAdMobInter);
      network.Advance(0.0);
    }
  }
  EXPECT_EQ(loads.load(), 200) << "every queued request ran before the worker stopped";
}

// The first failure is waited for before the handler is removed, so the count is already 1. The
// second load fails as well, but must no longer reach the handler.
TEST(WorkerAdNetwork, AHandlerRemovedOnTheMainThreadIsNotCalledAgain) {
  WorkerAdNetwork network(FallbackScript("load=0,init=0,fill=never"));
  std::atomic<int> calls{0};
  const uint64_t token = network.onLoadFailed.Add([&](const std::string&, int) { ++calls; });
  network.Initialize(kKey);
  network.Advance(0.0);
  network.Load(AdFormat::Interstitial, kAdMobInter);
  network.Advance(0.0);
  ASSERT_TRUE(network.WaitIdle(2s));
  network.onLoadFailed.Remove(token);
  network.Load(AdFormat::Interstitial, kAdMobInter);
  network.Advance(0.0);
  ASSERT_TRUE(network.WaitIdle(2s));
  EXPECT_EQ(calls.load(), 1);
}

}  // namespace
}  // namespace rc
