// The durable queue: what survives a restart, torn and damaged lines, acknowledgements,
// compaction and its crash window, and sequence numbers that are never reused.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/analytics/event_queue.h"
#include "temp_dir.h"

namespace rc {
namespace {

// Both names are built from the service name that Open() passes, so the three must change
// together.
constexpr const char* kQueueFile = "analytics-firebase.jsonl";
constexpr const char* kAcksFile = "analytics-firebase.acks";

class EventQueueTest : public test::TempDirTest {
 protected:
  // Reads the files afresh, as a restarted program would. A queue that is still alive locks out a
  // second one, which is why tests close the first in an inner scope before they reopen.
  std::unique_ptr<EventQueue> Open() {
    EventQueueOpen opened = EventQueue::Open(dir_, "firebase");
    EXPECT_TRUE(opened.queue) << opened.error;
    return std::move(opened.queue);
  }
  // Stores the event with a fixed time that tests can compare. A refused event fails the test and
  // comes back empty instead of stopping it.
  AnalyticsEvent Append(EventQueue& queue, const std::string& name,
                        std::vector<AnalyticsParam> params = {}) {
    std::string error;
    auto stored = queue.Append({.name = name, .params = std::move(params), .time_ms = 1234}, error);
    EXPECT_TRUE(stored) << error;
    return stored.value_or(AnalyticsEvent{});
  }
  static std::vector<std::string> Names(const EventQueue& queue) {
    std::vector<std::string> names;
    for (const auto& event : queue.Pending()) names.push_back(event.name);
    return names;
  }
};

TEST_F(EventQueueTest, EventsSurviveARestartWithEveryField) {
  std::string first_id;
  {
    auto queue = Open();
    first_id = Append(*queue, "ad_impression",
                      {{"ad_platform", "AppLovin"}, {"value", 0.0125}, {"currency", "USD"}})
                   .id;
    Append(*queue, "CompleteLevel_3");
  }
  auto queue = Open();
  ASSERT_EQ(queue->Pending().size(), 2u);
  const AnalyticsEvent& event = queue->Pending()[0];
  EXPECT_EQ(event.service, "firebase");
  EXPECT_EQ(event.name, "ad_impression");
  EXPECT_EQ(event.sequence, 1u);
  EXPECT_EQ(event.time_ms, 1234);
  EXPECT_EQ(event.id, first_id);
  // An id is the stream name and the sequence number, and both have to outlive a restart for the
  // id to stay the same.
  EXPECT_EQ(event.id, queue->stream() + "-1");
  ASSERT_EQ(event.params.size(), 3u);
  EXPECT_EQ(event.params[0].name, "ad_platform");
  EXPECT_EQ(std::get<std::string>(event.params[0].value), "AppLovin");
  EXPECT_EQ(std::get<double>(event.params[1].value), 0.0125);
  EXPECT_EQ(event.params[2].name, "currency");
  EXPECT_EQ(queue->Pending()[1].sequence, 2u);
  EXPECT_EQ(queue->next_sequence(), 3u);
}

TEST_F(EventQueueTest, ATornLastLineIsDroppedAndTheNextAppendIsClean) {
  {
    auto queue = Open();
    Append(*queue, "a");
    Append(*queue, "b");
  }
  // Has no line end, as when a write is cut short. Opening must remove it, or "c" would be joined
  // to it and lost with it. It does not count as a skipped line, and its number 3 is free for "c".
  AppendRaw(kQueueFile, R"({"id":"x-3","seq":3,"service":"fire)");
  {
    auto queue = Open();
    EXPECT_EQ(Names(*queue), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(queue->skipped_lines(), 0);
    EXPECT_EQ(Append(*queue, "c").sequence, 3u);
  }
  auto queue = Open();
  EXPECT_EQ(Names(*queue), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(queue->skipped_lines(), 0);
}

TEST_F(EventQueueTest, DamagedLinesInTheMiddleAreSkippedNotFatal) {
  {
    auto queue = Open();
    Append(*queue, "a");
  }
  // Three complete lines, each of them skipped and counted: one that is not JSON, one whose
  // sequence is text, and an empty one. The event appended after them must still be found.
  AppendRaw(kQueueFile, "garbage\n{\"id\":\"x\",\"seq\":\"two\"}\n\n");
  {
    auto queue = Open();
    Append(*queue, "b");
  }
  auto queue = Open();
  EXPECT_EQ(Names(*queue), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(queue->skipped_lines(), 3);
}

TEST_F(EventQueueTest, AcknowledgedEventsStayAcknowledgedAfterARestart) {
  {
    auto queue = Open();
    for (const char* name : {"a", "b", "c", "d"}) Append(*queue, name);
    // 99 was never given out; it is ignored without an error and does not reach the acks file.
    const std::uint64_t acked[] = {1, 3, 99};
    EXPECT_EQ(queue->Acknowledge(acked), "");
    EXPECT_EQ(Names(*queue), (std::vector<std::string>{"b", "d"}));
  }
  // Without its line end the 4 could be the start of a longer number, such as 42, so it is not
  // believed: "d" stays pending and opening cuts the file back to whole lines.
  AppendRaw(kAcksFile, "4");  // torn: the write of "4\n" was cut short
  auto queue = Open();
  EXPECT_EQ(Names(*queue), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(queue->acknowledged_in_file(), 2);
  EXPECT_EQ(Slurp(kAcksFile), "1\n3\n");
}

// Once everything is acknowledged, compaction leaves no event to read the last number from, so it
// has to be kept in some other way. Here 1 to 3 are used up, "d" gets 4, and after a restart "e"
// gets 5.
TEST_F(EventQueueTest, CompactionKeepsPendingEventsAndNeverReusesSequenceNumbers) {
  std::string old_id;
  {
    auto queue = Open();
    for (const char* name : {"a", "b", "c"}) old_id = Append(*queue, name).id;
    const std::uint64_t acked[] = {1, 2, 3};
    ASSERT_EQ(queue->Acknowledge(acked), "");
    ASSERT_EQ(queue->Compact(), "");
    EXPECT_EQ(Append(*queue, "d").sequence, 4u);  // appends reach the new file
  }
  auto queue = Open();
  EXPECT_EQ(Names(*queue), (std::vector<std::string>{"d"}));
  const AnalyticsEvent next = Append(*queue, "e");
  EXPECT_EQ(next.sequence, 5u);
  EXPECT_NE(next.id, old_id);
  EXPECT_EQ(Slurp(kAcksFile), "");
}

TEST_F(EventQueueTest, ACrashBetweenTheTwoCompactionStepsLosesAndRepeatsNothing) {
  {
    auto queue = Open();
    for (const char* name : {"a", "b", "c", "d", "e"}) Append(*queue, name);
    const std::uint64_t acked[] = {1, 2, 3};
    ASSERT_EQ(queue->Acknowledge(acked), "");
    const std::string acks_before = Slurp(kAcksFile);
    ASSERT_EQ(queue->Compact(), "");
    // Closes the queue before its files are changed by hand.
    queue.reset();
    // As if the process died after the queue was renamed, before the acks were emptied.
    std::filesystem::remove(dir_ / kAcksFile);
    // The old acks 1, 2 and 3 now name events that the compacted queue no longer holds. Opening
    // must accept that, keep "d" and "e", and go on numbering at 6.
    AppendRaw(kAcksFile, acks_before);
  }
  auto queue = Open();
  EXPECT_EQ(Names(*queue), (std::vector<std::string>{"d", "e"}));
  EXPECT_EQ(queue->next_sequence(), 6u);
}

TEST_F(EventQueueTest, NumbersThatAreNotFiniteAreRefusedAndNothingIsStored) {
  auto queue = Open();
  std::string error;
  // JSON has no way to write NaN. The refusal comes before a number is taken, so the next event
  // still gets 1.
  const auto stored = queue->Append(
      {.name = "ad_impression", .params = {{"value", std::numeric_limits<double>::quiet_NaN()}}},
      error);
  EXPECT_FALSE(stored);
  EXPECT_NE(error.find("\"value\" is not a finite number"), std::string::npos) << error;
  EXPECT_TRUE(queue->Pending().empty());
  EXPECT_EQ(Append(*queue, "next").sequence, 1u);
}

TEST_F(EventQueueTest, InvalidUtf8InTextIsStoredReplacedNotLost) {
  {
    auto queue = Open();
    // 0xff never occurs in UTF-8, and 0xc3 needs a continuation byte that "(" is not. The bad byte
    // in the name comes back as U+FFFD, the bytes ef bf bd, and the line stays readable.
    Append(*queue, "name\xff", {{"source", "\xc3("}});
  }
  auto queue = Open();
  ASSERT_EQ(queue->Pending().size(), 1u);
  EXPECT_EQ(queue->Pending()[0].name, "name\xef\xbf\xbd");
  EXPECT_EQ(queue->skipped_lines(), 0);
}

TEST_F(EventQueueTest, ASecondWriterIsRefusedWhileTheFirstHoldsTheQueue) {
  auto first = Open();
  EventQueueOpen second = EventQueue::Open(dir_, "firebase");
  EXPECT_FALSE(second.queue);
  EXPECT_NE(second.error.find("in use by another running copy"), std::string::npos);
  // Destroying the first queue gives up its hold, so the same folder opens again.
  first.reset();
  EXPECT_TRUE(EventQueue::Open(dir_, "firebase").queue);
}

TEST_F(EventQueueTest, ServiceNamesBecomeFileNamesSoOnlySafeOnesOpen) {
  // The name goes into a path, so "../x" would leave the folder. Upper case, spaces, dots and the
  // empty name are refused as well.
  for (const char* bad : {"", "../x", "Fire", "a b", "a.b"}) {
    EXPECT_FALSE(EventQueue::Open(dir_, bad).queue) << bad;
  }
  EXPECT_TRUE(EventQueue::Open(dir_, "gameanalytics").queue);
}

}  // namespace
}  // namespace rc
