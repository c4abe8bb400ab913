// Kills a child that is logging events with SIGKILL at random moments, many times over
// the same queue, and checks after each kill that every event it reported as logged is
// there, in order, unchanged, with nothing damaged and no number used twice.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "child_process.h"
#include "platform/analytics/event_queue.h"
#include "temp_dir.h"

namespace rc {
namespace {

constexpr int kRounds = 150;
constexpr int kMaxLifetimeUs = 20000;

std::vector<std::uint64_t> ParseReports(const std::string& output) {
  std::vector<std::uint64_t> reported;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (!in.eof()) reported.push_back(std::stoull(line));  // a cut-off last line is no report
  }
  return reported;
}

class QueueCrashTest : public test::TempDirTest {};

// Between rounds the test acknowledges and compacts everything, as a finished upload
// would, so each round also checks that numbering goes on across compactions.
TEST_F(QueueCrashTest, EveryReportedEventSurvivesAKillAtAnyMoment) {
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> lifetime(0, kMaxLifetimeUs);
  std::uint64_t first_expected = 1;  // the sequence number the next event must get
  int killed_mid_run = 0;
  int reported_total = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const test::ChildRun run = test::RunChild({"append", dir_.string(), "100000"},
                                              std::chrono::microseconds(lifetime(random)));
    killed_mid_run += !run.exited;
    const std::vector<std::uint64_t> reported = ParseReports(run.output);
    reported_total += static_cast<int>(reported.size());

    EventQueueOpen opened = EventQueue::Open(dir_, "firebase");
    ASSERT_TRUE(opened.queue) << opened.error;
    const auto& events = opened.queue->Pending();
    EXPECT_EQ(opened.queue->skipped_lines(), 0);
    for (std::size_t i = 0; i < reported.size(); ++i) {
      ASSERT_EQ(reported[i], first_expected + i) << "reports are in order, none skipped";
    }
    ASSERT_GE(events.size(), reported.size()) << "a reported event is missing";
    std::vector<std::uint64_t> sequences;
    for (std::size_t i = 0; i < events.size(); ++i) {
      ASSERT_EQ(events[i].sequence, first_expected + i);
      ASSERT_EQ(events[i].params.size(), 2u);
      const auto level = static_cast<int>(std::get<double>(events[i].params[0].value));
      EXPECT_EQ(events[i].name, "StartLevel_" + std::to_string(level));
      EXPECT_EQ(std::get<std::string>(events[i].params[1].value), "direct");
      sequences.push_back(events[i].sequence);
    }
    ASSERT_EQ(opened.queue->Acknowledge(sequences), "");
    ASSERT_EQ(opened.queue->Compact(), "");
    first_expected = opened.queue->next_sequence();
  }
  EXPECT_GT(killed_mid_run, kRounds / 2) << "the kills should mostly land while writing";
  EXPECT_GT(reported_total, 0);
}

}  // namespace
}  // namespace rc
