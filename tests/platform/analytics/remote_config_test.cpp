// Remote config from a file and from a server on 127.0.0.1, with its notification.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/analytics/remote_config.h"
#include "platform/net/test_server.h"
#include "temp_dir.h"

namespace rc {
namespace {

using namespace std::chrono_literals;

class RemoteConfigTest : public test::TempDirTest {
 protected:
  // The old file is deleted first, so nothing of an earlier config can remain in front of `text`.
  // Removing a file that does not exist yet is not an error, so the first call works too.
  void WriteConfig(const std::string& text) {
    std::filesystem::remove(dir_ / "config.json");
    AppendRaw("config.json", text);
  }
  RemoteConfigSettings FileSettings() { return {.file = dir_ / "config.json"}; }
  /// Polls as the frame loop does until the file read has ended; false if it never does.
  static bool PollUntilRead(RemoteConfig& config) {
    // The bound turns a read that never ends into a failed assertion at the caller instead of a
    // hanging test run.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (config.fetching()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      config.Poll();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Raised by the handlers the tests subscribe. GoogleTest builds a new fixture object for each
  // test, so the count starts at 0 every time.
  int notified_ = 0;
};

TEST_F(RemoteConfigTest, AFileFetchNotifiesFromAPollOnceTheReadHasEnded) {
  WriteConfig(R"({"UseFuel": "1", "Level": 3, "Promo": "on"})");
  RemoteConfig config(FileSettings(), nullptr);
  config.Subscribe([&] { ++notified_; });
  // Nothing has been fetched yet, so the fallback comes back. The "1" seen further down can then
  // only stem from the file.
  EXPECT_EQ(config.GetString("UseFuel", "0"), "0");
  config.Fetch();
  EXPECT_EQ(notified_, 0) << "never from inside Fetch()";
  ASSERT_TRUE(PollUntilRead(config));
  EXPECT_EQ(notified_, 1);
  EXPECT_EQ(config.GetString("UseFuel", "0"), "1");
  EXPECT_EQ(config.GetString("Promo", ""), "on");
  EXPECT_EQ(config.GetString("Level", "none"), "none") << "a number is not a text value";
  EXPECT_EQ(config.GetString("Missing", "fallback"), "fallback");
  // Another poll without a new fetch must not announce the same values a second time.
  config.Poll();
  EXPECT_EQ(notified_, 1);
}

TEST_F(RemoteConfigTest, ABadFileKeepsTheValuesAndDoesNotNotify) {
  WriteConfig(R"({"UseFuel": "1"})");
  RemoteConfig config(FileSettings(), nullptr);
  config.Fetch();
  ASSERT_TRUE(PollUntilRead(config));
  // Subscribing only after the good fetch leaves the count at 0, so a later notification could
  // only come from one of the failing fetches.
  config.Subscribe([&] { ++notified_; });
  // The first text is cut off and does not parse. The other two are valid JSON, an array and a
  // string, but not an object with names and values.
  for (const char* bad : {"{\"UseFuel\": ", "[\"1\"]", "\"1\""}) {
    WriteConfig(bad);
    config.Fetch();
    ASSERT_TRUE(PollUntilRead(config));
    EXPECT_FALSE(config.last_error().empty()) << bad;
  }
  std::filesystem::remove(dir_ / "config.json");
  config.Fetch();
  ASSERT_TRUE(PollUntilRead(config));
  EXPECT_NE(config.last_error().find("cannot read"), std::string::npos) << config.last_error();
  EXPECT_EQ(notified_, 0);
  EXPECT_EQ(config.GetString("UseFuel", "0"), "1");
}

// A FIFO with no writer would block a plain read for good: it is refused at once, and the
// values in use stay.
TEST_F(RemoteConfigTest, AFifoInPlaceOfTheFileIsRefusedWithoutBlocking) {
  WriteConfig(R"({"UseFuel": "1"})");
  RemoteConfig config(FileSettings(), nullptr);
  config.Fetch();
  ASSERT_TRUE(PollUntilRead(config));
  // mkfifo() fails when the path already exists, so the regular file has to go first.
  std::filesystem::remove(dir_ / "config.json");
  ASSERT_EQ(::mkfifo((dir_ / "config.json").c_str(), 0600), 0);
  config.Subscribe([&] { ++notified_; });
  config.Fetch();
  ASSERT_TRUE(PollUntilRead(config)) << "the read of a FIFO never ended";
  EXPECT_NE(config.last_error().find("not a regular file"), std::string::npos)
      << config.last_error();
  EXPECT_EQ(notified_, 0);
  EXPECT_EQ(config.GetString("UseFuel", "0"), "1");
}

TEST_F(RemoteConfigTest, AServerFetchReplacesTheValuesAndNotifies) {
  // Atomic because httplib runs the handler on a thread of its own while the test changes the
  // value between fetches.
  std::atomic<int> version{1};
  test::TestServer server([&](httplib::Server& s, test::TestServer&) {
    s.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
      if (version == 3) {
        res.status = 500;
        return;
      }
      res.set_content(version == 1 ? R"({"UseFuel":"0","Old":"x"})" : R"({"UseFuel":"1"})",
                      "application/json");
    });
  });
  HttpClient http;
  RemoteConfig config({.url = server.Url("/config")}, &http);
  config.Subscribe([&] { ++notified_; });

  config.Fetch();
  EXPECT_TRUE(config.fetching());
  ASSERT_TRUE(http.PollUntilIdle(5s));
  EXPECT_EQ(notified_, 1);
  EXPECT_EQ(config.GetString("UseFuel", "?"), "0");
  EXPECT_EQ(config.GetString("Old", "?"), "x");

  version = 2;
  config.Fetch();
  ASSERT_TRUE(http.PollUntilIdle(5s));
  EXPECT_EQ(notified_, 2);
  EXPECT_EQ(config.GetString("UseFuel", "?"), "1");
  // "Old" was sent by version 1 only. Getting the fallback shows that a fetch replaces the whole
  // set of values instead of merging into it.
  EXPECT_EQ(config.GetString("Old", "?"), "?");

  version = 3;
  config.Fetch();
  ASSERT_TRUE(http.PollUntilIdle(5s));
  EXPECT_EQ(notified_, 2);
  EXPECT_NE(config.last_error().find("HTTP status 500"), std::string::npos);
  EXPECT_EQ(config.GetString("UseFuel", "?"), "1");
}

TEST_F(RemoteConfigTest, AHandlerMayUnsubscribeItselfWhileNotified) {
  WriteConfig(R"({"UseFuel": "1"})");
  RemoteConfig config(FileSettings(), nullptr);
  // Captured by reference, because the id is known only once Subscribe() has returned. The handler
  // reads it later, when it is notified.
  std::uint64_t self = 0;
  int once = 0;
  self = config.Subscribe([&] {
    ++once;
    config.Unsubscribe(self);
  });
  config.Subscribe([&] { ++notified_; });
  // Round one calls both handlers and the first removes itself; round two calls only the second.
  // That gives 1 and 2, and shows that removal during a notification does not make the next
  // handler miss its turn.
  for (int i = 0; i < 2; ++i) {
    config.Fetch();
    ASSERT_TRUE(PollUntilRead(config));
  }
  EXPECT_EQ(once, 1);
  EXPECT_EQ(notified_, 2);
}

}  // namespace
}  // namespace rc
