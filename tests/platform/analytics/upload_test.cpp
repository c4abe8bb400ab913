// Uploading queued events to an endpoint on 127.0.0.1 that speaks the acknowledgement
// protocol of analytics_sink.h, including a child killed mid-upload again and again.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <random>
#include <set>

#include "child_process.h"
#include "platform/analytics/analytics_sink.h"
#include "platform/net/test_server.h"
#include "temp_dir.h"

namespace rc {
namespace {

using namespace std::chrono_literals;

// What the endpoint has seen: every id with how often it came, and each request's size.
// It stores an id once and acknowledges every sequence number it receives.
struct Collector {
  // Held by the handler while it changes the counts, since httplib may serve requests on several
  // threads at once.
  std::mutex mutex;
  // Keyed by event id. A count above 1 means the event was sent again after its first receipt.
  std::map<std::string, int> receipts;
  std::vector<std::string> names_in_order;  // first receipt of each id
  // Only requests whose body was accepted add an entry, so a request answered with 500 or 400
  // counts in `requests` but not here.
  std::vector<std::size_t> batch_sizes;
  int requests = 0;
  int fail_first = 0;  // answer 500 to this many requests
  bool ack_odd_only = false;
  std::chrono::milliseconds delay{0};

  void Routes(httplib::Server& server, test::TestServer& self) {
    server.Post("/collect", [this, &self](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex);
      ++requests;
      if (fail_first > 0) {
        --fail_first;
        res.status = 500;
        return;
      }
      // With exceptions turned off, a body that does not parse yields a discarded value. Its
      // is_array() is false, so it is answered with 400 below.
      const auto batch = nlohmann::json::parse(req.body, nullptr, false);
      if (!batch.is_array() || req.get_header_value("Content-Type") != "application/json") {
        res.status = 400;
        return;
      }
      batch_sizes.push_back(batch.size());
      nlohmann::json acknowledged = nlohmann::json::array();
      for (const auto& event : batch) {
        const std::string id = event.at("id");
        // operator[] starts a new id at 0 and the increment returns the old count, so the name is
        // stored on the first receipt only.
        if (receipts[id]++ == 0) names_in_order.push_back(event.at("name"));
        const std::uint64_t sequence = event.at("seq");
        // With sequence numbers 1, 2 and 3 and `ack_odd_only` set, the answer lists 1 and 3.
        if (!ack_odd_only || sequence % 2 == 1) acknowledged.push_back(sequence);
      }
      const auto wait = delay;
      // The receipts are recorded by now, so a client killed during the wait leaves events that
      // are counted but not acknowledged, and it must send them again. The lock is released first
      // so that one slow answer does not hold up other requests; `delay` was copied while it was
      // still held.
      lock.unlock();
      self.SleepUnlessStopping(wait);  // a window in which the client may be killed
      res.set_content(nlohmann::json{{"acknowledged", acknowledged}}.dump(), "application/json");
    });
    // Answers with status 200 and valid JSON, but "acknowledged" is a text instead of a list of
    // numbers.
    server.Post("/junk", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"acknowledged":"all"})", "application/json");
    });
  }
};

class UploadTest : public test::TempDirTest {
 protected:
  // A failed open is recorded as a test failure and still returns, with an empty pointer, because
  // ASSERT_TRUE cannot be used in a function that returns a value.
  std::unique_ptr<AnalyticsSink> OpenSink(UploadSettings settings) {
    AnalyticsSinkOpen opened = AnalyticsSink::Open(dir_, "firebase", settings, &http_);
    EXPECT_TRUE(opened.sink) << opened.error;
    return std::move(opened.sink);
  }
  UploadSettings Settings(const std::string& path) {
    return {.endpoint = server_.Url(path),
            .batch_size = 4,
            .first_retry_seconds = 0.2,
            .max_retry_seconds = 0.4};
  }
  // Ticks and polls like the frame loop until the queue is empty or `bound` passes.
  bool Drain(AnalyticsSink& sink, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // Waiting for the upload to end as well as for an empty queue means no request of this sink is
    // under way when the function returns true.
    while (!sink.queue().Pending().empty() || sink.uploading()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      sink.Tick();
      http_.Poll();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Declared before `server_`, whose handlers point to it, so that it is destroyed after the
  // server. The sinks are locals of the tests and therefore end before `http_`, which they use.
  Collector collector_;
  test::TestServer server_{
      [this](httplib::Server& s, test::TestServer& self) { collector_.Routes(s, self); }};
  HttpClient http_;
};

TEST_F(UploadTest, WithoutAnEndpointTheQueueIsTheRecord) {
  AnalyticsSinkOpen opened = AnalyticsSink::Open(dir_, "gameanalytics", {}, nullptr);
  ASSERT_TRUE(opened.sink) << opened.error;
  EXPECT_TRUE(opened.sink->Log("Start:Level3"));
  opened.sink->Tick();
  EXPECT_FALSE(opened.sink->uploading());
  EXPECT_EQ(opened.sink->queue().Pending().size(), 1u);
  EXPECT_NE(Slurp("analytics-gameanalytics.jsonl").find("\"Start:Level3\""), std::string::npos);
}

TEST_F(UploadTest, EventsArriveInBatchesInOrderAndAreNotSentAgain) {
  std::vector<std::string> names;
  {
    // The sink lives in a block of its own, so it is closed before the same folder is opened again
    // below.
    auto sink = OpenSink(Settings("/collect"));
    for (int i = 1; i <= 10; ++i) {
      names.push_back("CompleteLevel_" + std::to_string(i));
      ASSERT_TRUE(sink->Log(names.back(), {{"coins", 100.0 * i}}));
    }
    ASSERT_TRUE(Drain(*sink, 10s));
  }
  EXPECT_EQ(collector_.names_in_order, names);
  // Ten events with a batch size of 4 make requests of 4, 4 and 2.
  EXPECT_EQ(collector_.batch_sizes, (std::vector<std::size_t>{4, 4, 2}));
  for (const auto& [id, count] : collector_.receipts) EXPECT_EQ(count, 1) << id;

  auto sink = OpenSink(Settings("/collect"));
  EXPECT_TRUE(sink->queue().Pending().empty());
  EXPECT_EQ(sink->queue().acknowledged_in_file(), 0) << "an emptied queue is compacted";
  ASSERT_TRUE(sink->Log("StartLevel_11"));
  // Numbering goes on after the ten events that were compacted away; starting again at 1 would
  // reuse numbers the endpoint has already seen.
  EXPECT_EQ(sink->queue().Pending().back().sequence, 11u);
}

TEST_F(UploadTest, FailuresBackOffThenTheEventsGoThrough) {
  collector_.fail_first = 2;
  UploadSettings settings = Settings("/collect");
  settings.first_retry_seconds = 1.0;  // each delay is 0.5 to 1 s
  settings.max_retry_seconds = 1.0;
  auto sink = OpenSink(settings);
  ASSERT_TRUE(sink->Log("FailLevel_2"));
  // Taken before the tick that sends, so the time measured from here is never shorter than the
  // time since the send.
  const auto sent = std::chrono::steady_clock::now();
  sink->Tick();
  ASSERT_TRUE(http_.PollUntilIdle(5s));
  EXPECT_EQ(sink->failures(), 1);
  // The failure came after the send, so a tick that has returned less than the shortest
  // delay after the send ran inside the back-off, however long the machine took to answer.
  for (;;) {
    sink->Tick();
    if (std::chrono::steady_clock::now() - sent >= 500ms) break;
    ASSERT_FALSE(sink->uploading()) << "a retry inside the back-off delay";
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_TRUE(Drain(*sink, 10s));
  // Two requests answered with 500 and the one that went through.
  EXPECT_EQ(collector_.requests, 3);
  EXPECT_EQ(sink->failures(), 0);
  EXPECT_EQ(collector_.names_in_order, std::vector<std::string>{"FailLevel_2"});
}

TEST_F(UploadTest, OnlyAcknowledgedEventsAreMarkedSent) {
  collector_.ack_odd_only = true;
  auto sink = OpenSink(Settings("/collect"));
  // The queue is new, so these get the numbers 1, 2 and 3. The endpoint acknowledges 1 and 3,
  // which leaves "b" pending.
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(sink->Log(name));
  sink->Tick();
  ASSERT_TRUE(http_.PollUntilIdle(5s));
  ASSERT_EQ(sink->queue().Pending().size(), 1u);
  EXPECT_EQ(sink->queue().Pending()[0].name, "b");
  collector_.ack_odd_only = false;
  ASSERT_TRUE(Drain(*sink, 10s));
  // "b" arrived twice but under the same id, so three events still make three entries.
  EXPECT_EQ(collector_.receipts.size(), 3u);
}

TEST_F(UploadTest, AMalformedAcknowledgementIsAFailureAndKeepsTheEvents) {
  auto sink = OpenSink(Settings("/junk"));
  ASSERT_TRUE(sink->Log("a"));
  sink->Tick();
  ASSERT_TRUE(http_.PollUntilIdle(5s));
  EXPECT_EQ(sink->failures(), 1);
  EXPECT_EQ(sink->queue().Pending().size(), 1u);
}

TEST_F(UploadTest, DestroyingASinkMidUploadKeepsItsEventsPending) {
  // Half a second outlasts the moment a closing sink waits for its answer, whereas the 100 ms in
  // the closing test further down does not.
  collector_.delay = 500ms;
  {
    auto sink = OpenSink(Settings("/collect"));
    ASSERT_TRUE(sink->Log("a"));
    sink->Tick();
    EXPECT_TRUE(sink->uploading());
  }
  // The client outlives the sink. Finishing the abandoned request must neither reach the destroyed
  // sink nor mark its event as sent.
  EXPECT_TRUE(http_.PollUntilIdle(1s));
  auto sink = OpenSink(Settings("/collect"));
  EXPECT_EQ(sink->queue().Pending().size(), 1u);
}

// Closing the game (the sink) just after the endpoint answered: the answer that has arrived,
// or arrives within the moment closing waits, is recorded, and the next start sends nothing
// again.
TEST_F(UploadTest, AnAnswerThatArrivesAsTheSinkClosesIsRecorded) {
  struct Case {
    const char* name;
    std::chrono::milliseconds answerDelay;
    std::chrono::milliseconds closeAfter;
  };
  // http_ is not polled in either case, so the closing sink has to collect the answer itself. In
  // the first case it has been waiting for about 200 ms; in the second the sink closes at once and
  // the answer comes about 100 ms later.
  const Case cases[] = {{"answered before the close", 0ms, 200ms},
                        {"answered while closing", 100ms, 0ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    collector_.delay = c.answerDelay;
    const int before = collector_.requests;
    {
      auto sink = OpenSink(Settings("/collect"));
      ASSERT_TRUE(sink->Log(c.name));
      sink->Tick();
      ASSERT_TRUE(sink->uploading());
      std::this_thread::sleep_for(c.closeAfter);
    }
    EXPECT_EQ(collector_.requests, before + 1);
    auto sink = OpenSink(Settings("/collect"));
    EXPECT_TRUE(sink->queue().Pending().empty()) << "the acknowledgement was recorded";
  }
  for (const auto& [id, count] : collector_.receipts) EXPECT_EQ(count, 1) << id;
}

// The delay is the first delay doubled for each further failure, capped, then scaled by a factor
// from 0.5 to 1. Three failures with random 0.5 give 2 * 4 = 8, times 0.75 = 6 seconds. Nine
// failures would give 512, so the cap of 300 applies, and random 0 halves it to 150. The row with
// 1000 failures checks that the doubling does not overflow.
TEST(RetryDelayTest, DoublesFromTheFirstDelayUpToTheCapWithJitterInTheUpperHalf) {
  struct Case {
    int failures;
    double random;
    double seconds;
  };
  const Case cases[] = {
      {1, 0.0, 1.0},   {1, 1.0, 2.0},   {2, 1.0, 4.0},   {3, 0.5, 6.0},
      {8, 1.0, 256.0}, {9, 1.0, 300.0}, {9, 0.0, 150.0}, {1000, 1.0, 300.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RetryDelaySeconds(c.failures, 2.0, 300.0, c.random), c.seconds)
        << c.failures << " failures, random " << c.random;
  }
}

TEST_F(UploadTest, KilledMidUploadAgainAndAgainEachEventReachesTheEndpointOnce) {
  constexpr int kEvents = 300;
  std::set<std::string> logged;
  {
    AnalyticsSinkOpen opened = AnalyticsSink::Open(dir_, "firebase", {}, nullptr);
    ASSERT_TRUE(opened.sink) << opened.error;
    for (int i = 0; i < kEvents; ++i) {
      ASSERT_TRUE(opened.sink->Log("Rewarded_GetCoins", {{"n", double(i)}}));
      logged.insert(opened.sink->queue().Pending().back().id);
    }
  }
  // The child sends batches of 3, so 300 events need at least 100 answers. Sent one after another
  // at 3 ms each they take 300 ms or more, while a child lives 60 ms at most, so several children
  // are needed.
  collector_.delay = 3ms;
  // The fixed seed repeats the same lifetimes in each run, though where a kill lands still depends
  // on the timing of the machine.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> lifetime_ms(5, 60);
  int kills = 0;
  bool finished = false;
  for (int round = 0; round < 300 && !finished; ++round) {
    const test::ChildRun run = test::RunChild({"upload", dir_.string(), server_.Url("/collect")},
                                              std::chrono::milliseconds(lifetime_ms(random)));
    // The child exits with 0 only once its queue is empty. Other codes, such as 3 for its own time
    // limit, do not count as finished.
    finished = run.exited && run.exit_code == 0;
    kills += !run.exited;
  }
  // If the short lives were not enough, one last child gets up to 30 seconds to empty the queue.
  if (!finished) {
    finished =
        test::RunChild({"upload", dir_.string(), server_.Url("/collect")}, 30s).exit_code == 0;
  }
  ASSERT_TRUE(finished);
  EXPECT_GT(kills, 5);

  std::lock_guard lock(collector_.mutex);
  std::set<std::string> seen;
  int resent = 0;
  for (const auto& [id, count] : collector_.receipts) {
    seen.insert(id);
    resent += count - 1;
  }
  // Equal sets mean that no logged event was lost and no unknown id turned up. Resending is
  // allowed, since the endpoint recognises a repeated id.
  EXPECT_EQ(seen, logged);
  RecordProperty("resent", resent);
  std::cout << kills << " kills, " << resent << " events resent and dropped by id\n";

  // Reads the queue back from disk, which shows that the acknowledgements were written and not
  // merely held by the last child.
  EventQueueOpen reopened = EventQueue::Open(dir_, "firebase");
  ASSERT_TRUE(reopened.queue);
  EXPECT_TRUE(reopened.queue->Pending().empty());
}

}  // namespace
}  // namespace rc
