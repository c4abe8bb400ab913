/*
 * Runs the connectivity probe through a real engine and network service, then checks by itself the
 * rule that turns a ping result into a verdict. A check returns at once and answers through its
 * callback in a later frame, so the tests keep running frames until the callback has fired. The
 * probe finds the service through the binding in NetLink, which is shared by the whole process:
 * SetUp binds it, TearDown clears it, and one test clears it early to see the probe do without.
 */
#include "analytics/check_internet_ping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "analytics/net_link.h"
#include "platform/engine/engine.h"
#include "platform/net/net_service.h"

namespace roadcrew {
namespace {

// The probe over a running engine and the real network service. It pings the
// loopback address, so no test traffic leaves the machine.
class PingProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<rc::Engine>(std::filesystem::path(RC_SOURCE_DIR) / "content");
    rc::Scene& scene = engine_->GetWorld().CreateScene("Test", -1);
    engine_->GetWorld().SetActiveScene(scene);
    net_ = std::make_unique<rc::NetService>();
    engine_->AddService(net_.get());
    NetLink::Bind(net_.get());
    probe_ = engine_->GetWorld().CreateGameObject("Ping")->AddComponent<CheckInternetPing_Qn>();
    probe_->address = "127.0.0.1";
  }
  void TearDown() override {
    // The engine goes first because it holds a plain pointer to the service and owns the probe
    // that uses it. The binding is cleared next, so that it never points to a destroyed service.
    engine_.reset();
    NetLink::Bind(nullptr);
    net_.reset();
  }
  // The limit is five seconds of wall-clock time, since a real ping does not follow the simulated
  // frame time. The short sleep leaves the network time to answer, and the last call to done()
  // decides whether the wait succeeded or ran out.
  bool RunUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
      engine_->RunFrame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  std::unique_ptr<rc::Engine> engine_;
  std::unique_ptr<rc::NetService> net_;
  CheckInternetPing_Qn* probe_ = nullptr;
};

TEST_F(PingProbe, AnswersOnceAndReadsARefusedPingAsUnknownConnectivity) {
  int calls = 0;
  bool connected = true;
  rc::PingResult ping;
  probe_->CheckInternetConnection([&](bool c, const rc::PingResult& p) {
    ++calls;
    connected = c;
    ping = p;
  });
  EXPECT_TRUE(probe_->busy);
  // Adds 100 and not 1, so a callback from the ignored call would show up clearly in the count.
  probe_->CheckInternetConnection([&](bool, const rc::PingResult&) { calls += 100; });
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1) << "the call made while busy was ignored";
  EXPECT_FALSE(probe_->busy);
  EXPECT_EQ(probe_->tempTime, 0.0f);
  // This machine refuses ICMP to unprivileged processes; where it is allowed
  // the loopback answers at once.
  if (ping.status == rc::PingStatus::kNotPermitted) {
    EXPECT_FALSE(connected);
    EXPECT_EQ(probe_->lastConnectivity, Connectivity::Unknown);
    EXPECT_FALSE(ping.error.empty());
  } else {
    ASSERT_EQ(ping.status, rc::PingStatus::kReply) << ping.error;
    EXPECT_TRUE(connected);
    EXPECT_EQ(probe_->lastConnectivity, Connectivity::Connected);
  }
}

TEST_F(PingProbe, WithoutANetworkServiceConnectivityIsUnknown) {
  // The probe then reports a failed ping through the same callback, so a caller is not left
  // waiting.
  NetLink::Bind(nullptr);
  bool called = false;
  probe_->CheckInternetConnection([&](bool connected, const rc::PingResult& ping) {
    called = true;
    EXPECT_FALSE(connected);
    EXPECT_EQ(ping.status, rc::PingStatus::kFailed);
  });
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_EQ(probe_->lastConnectivity, Connectivity::Unknown);
}

// A reply with connected false stands for an answer that came too slowly and counts as offline,
// like a timeout. A refused or failed ping says nothing about the network and gives Unknown.
TEST(PingJudge, OnlyASlowOrMissingAnswerMeansOffline) {
  struct Case {
    bool connected;
    rc::PingStatus status;
    Connectivity expected;
  };
  for (const Case& c : {Case{true, rc::PingStatus::kReply, Connectivity::Connected},
                        Case{false, rc::PingStatus::kReply, Connectivity::Offline},
                        Case{false, rc::PingStatus::kTimedOut, Connectivity::Offline},
                        Case{false, rc::PingStatus::kNotPermitted, Connectivity::Unknown},
                        Case{false, rc::PingStatus::kFailed, Connectivity::Unknown}}) {
    EXPECT_EQ(CheckInternetPing_Qn::Judge(c.connected, rc::PingResult{c.status, 0, ""}), c.expected)
        << rc::PingStatusName(c.status);
  }
}

}  // namespace
}  // namespace roadcrew
