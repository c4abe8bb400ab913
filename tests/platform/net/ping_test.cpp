// The ping answers, one way or another, and never hangs: a reply from 127.0.0.1 where
// this process may send ICMP echoes, else a clear "not permitted".
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/net/ping.h"

namespace rc {
namespace {

using namespace std::chrono_literals;

TEST(PingTest, LoopbackRepliesOrIsClearlyNotPermitted) {
  Pinger pinger;
  std::optional<PingResult> result;
  pinger.Ping("127.0.0.1", 1000ms, [&](const PingResult& r) { result = r; });
  // The lambda writes to a local by reference, so the ping has to finish inside this call before
  // `result` is read.
  ASSERT_TRUE(pinger.PollUntilIdle(5s));
  ASSERT_TRUE(result);
  // Permission depends on the machine, so this branch checks the wording and then leaves the test;
  // the reply checks below run only where echoes are allowed.
  if (result->status == PingStatus::kNotPermitted) {
    EXPECT_NE(result->error.find("not permitted"), std::string::npos) << result->error;
    GTEST_SKIP() << "ICMP is not permitted here: " << result->error;
  }
  EXPECT_EQ(result->status, PingStatus::kReply) << result->error;
  EXPECT_GE(result->round_trip_ms, 0.0);
  EXPECT_LT(result->round_trip_ms, 1000.0);
}

TEST(PingTest, RepeatedPingsEachGetTheirOwnReply) {
  Pinger pinger;
  int replies = 0;
  int answered = 0;
  // All five are started before any polling, so their replies have to be told apart while they are
  // in flight together.
  for (int i = 0; i < 5; ++i) {
    pinger.Ping("127.0.0.1", 1000ms, [&](const PingResult& r) {
      ++answered;
      replies += r.status == PingStatus::kReply;
    });
  }
  ASSERT_TRUE(pinger.PollUntilIdle(10s));
  EXPECT_EQ(answered, 5);
  // Permission holds for the whole process: either all five get a reply or none does. A count such
  // as 3 means replies were lost or mixed up.
  EXPECT_TRUE(replies == 5 || replies == 0) << replies;
}

TEST(PingTest, ACancelledPingNeverCallsBack) {
  Pinger pinger;
  bool called = false;
  const auto id = pinger.Ping("127.0.0.1", 200ms, [&](const PingResult&) { called = true; });
  EXPECT_TRUE(pinger.Cancel(id));
  // The first cancel used up the id, so a second one finds nothing to cancel.
  EXPECT_FALSE(pinger.Cancel(id));
  EXPECT_TRUE(pinger.PollUntilIdle(10ms));
  // The wait outlasts the 200 ms timeout, so this last poll would deliver a late reply or timeout
  // if the cancel had left one behind.
  std::this_thread::sleep_for(300ms);
  pinger.Poll();
  EXPECT_FALSE(called);
}

TEST(PingTest, ABadAddressFailsAtOnce) {
  // A host name, an empty string, an octet above 255 and an IPv6 address.
  for (const char* address : {"dns.example", "", "256.1.1.1", "::1"}) {
    const PingResult result = PingNow(address, 1000ms);
    EXPECT_EQ(result.status, PingStatus::kFailed) << address;
    EXPECT_NE(result.error.find("not an IPv4 address"), std::string::npos) << result.error;
  }
}

TEST(PingTest, StatusNamesReadAsWords) {
  EXPECT_STREQ(PingStatusName(PingStatus::kNotPermitted), "not permitted");
  EXPECT_STREQ(PingStatusName(PingStatus::kTimedOut), "timed out");
}

}  // namespace
}  // namespace rc
