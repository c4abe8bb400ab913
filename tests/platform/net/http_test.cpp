// The HTTP client against servers on 127.0.0.1: good answers, and every limit a hostile or
// broken server can run into.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/net/http.h"
#include "test_server.h"

namespace rc {
namespace {

using namespace std::chrono_literals;
using test::RawServer;
using test::TestServer;

constexpr auto kBound = 10s;

// Each route yields one kind of answer for the tests below. The /slow handler keeps a reference to
// self, so the TestServer has to outlive the handlers.
void Routes(httplib::Server& server, TestServer& self) {
  server.Get("/good.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"Version":3})", "application/json; charset=utf-8");
  });
  server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html></html>", "text/html");
  });
  server.Get("/slow", [&self](const httplib::Request&, httplib::Response& res) {
    // Far longer than the 300 ms timeout used below; the wait is cut short when the server stops,
    // so teardown need not sit out the 3 s.
    self.SleepUnlessStopping(3000ms);
    res.set_content("{}", "application/json");
  });
  server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(200000, 'x'), "application/json");
  });
  server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    // Sent without a Content-Length, so the client can notice the excess only while data arrives.
    // /big declares its 200000 bytes up front, which is why the two fail with different messages.
    res.set_chunked_content_provider("application/json",
                                     [](size_t offset, httplib::DataSink& sink) {
                                       // The offset counts the bytes sent so far: 16 MiB is 256
                                       // chunks of 65536, far over the 100000 byte limit.
                                       if (offset >= (16u << 20)) {
                                         sink.done();
                                         return true;
                                       }
                                       const std::string chunk(65536, ' ');
                                       return sink.write(chunk.data(), chunk.size());
                                     });
  });
  server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1/icon.png");
  });
  server.Get("/loop",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  server.Get("/hop", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/good.json");
  });
  server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    // The type and body are acceptable, so the status alone makes this answer a failure.
    res.set_content("{}", "application/json");
  });
  server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
  });
}

class HttpTest : public ::testing::Test {
 protected:
  HttpResponse Get(const std::string& path, HttpRequest request = {}) {
    request.url = server_.Url(path);
    return Run(std::move(request));
  }
  // Turns the asynchronous Send into a plain call: the callback copies the response into a local
  // and polling delivers it. If nothing arrives within kBound, the caller gets a response whose
  // error is "no answer".
  HttpResponse Run(HttpRequest request) {
    std::optional<HttpResponse> result;
    client_.Send(std::move(request), [&](const HttpResponse& r) { result = r; });
    EXPECT_TRUE(client_.PollUntilIdle(kBound));
    return result.value_or(HttpResponse{.error = "no answer"});
  }

  // Members are destroyed in reverse order, so the client and its transfers go before the server
  // they talk to.
  TestServer server_{Routes};
  HttpClient client_;
};

// The url is left for the caller to fill in. The type is given bare: /good.json answers with a
// charset parameter and still matches.
HttpRequest JsonRequest(HttpLimits limits = {}) {
  return {.accepted_content_types = {"application/json"}, .limits = limits};
}

TEST_F(HttpTest, GoodJsonArrivesWithItsTypeAndStatus) {
  const HttpResponse response = Get("/good.json", JsonRequest());
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, R"({"Version":3})");
  EXPECT_EQ(MediaTypeOf(response.content_type), "application/json");
  EXPECT_TRUE(response.error.empty());
}

TEST_F(HttpTest, ARedirectWithinTheLimitIsFollowed) {
  const HttpResponse response = Get("/hop", JsonRequest());
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.body, R"({"Version":3})");
}

struct FailureCase {
  const char* path;
  HttpLimits limits;
  const char* error_part;  // a piece of the error text that names the cause
};

TEST_F(HttpTest, EveryLimitFailsCleanlyWithAReason) {
  const HttpLimits fast{.total_timeout_ms = 300};
  const HttpLimits small{.max_body_bytes = 100000};
  const FailureCase cases[] = {
      {"/slow", fast, "Operation timed out"},
      {"/big", small, "Maximum file size exceeded"},
      {"/chunked", small, "body larger than 100000 bytes"},
      {"/page", {}, "content type \"text/html\" is not one of application/json"},
      {"/to-file", {}, "Protocol \"file\" not supported"},
      {"/to-ftp", {}, "Protocol \"ftp\" not supported"},
      {"/loop", {}, "Maximum (3) redirects followed"},
      {"/missing", {}, "HTTP status 404"},
      {"/broken", {}, "HTTP status 500"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.path);
    const auto started = std::chrono::steady_clock::now();
    const HttpResponse response = Get(c.path, JsonRequest(c.limits));
    EXPECT_FALSE(response.ok);
    // Bytes that did arrive, as with /chunked, are not handed on after a failure.
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.error.find(c.error_part), std::string::npos) << response.error;
    EXPECT_NE(response.error.find(c.path), std::string::npos) << "the error names the address";
    // Below the 3000 ms of /slow, so a client that waited for the answer instead of timing out
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
  }
}

TEST_F(HttpTest, ABodyShorterThanItsLengthIsAFailure) {
  RawServer raw(
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n"
      R"({"Version":)");
  HttpRequest request = JsonRequest();
  request.url = raw.Url("/descriptor.json");
  const HttpResponse response = Run(std::move(request));
  EXPECT_FALSE(response.ok);
  // The body {"Version": has 11 of the promised 100 bytes, which leaves 89.
  EXPECT_NE(response.error.find("transfer closed with 89 bytes remaining"), std::string::npos)
      << response.error;
}

TEST_F(HttpTest, AnAnswerWithoutAContentTypeIsRefused) {
  // The length matches the body, so the absent type is the one thing wrong. The error quotes it as
  // an empty string.
  RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
  HttpRequest request = JsonRequest();
  request.url = raw.Url("/descriptor.json");
  const HttpResponse response = Run(std::move(request));
  EXPECT_FALSE(response.ok);
  EXPECT_NE(response.error.find("content type \"\" is not one of"), std::string::npos)
      << response.error;
}

TEST_F(HttpTest, NothingListeningIsAFailure) {
  HttpRequest request{.url = "http://127.0.0.1:1/x"};
  const HttpResponse response = Run(std::move(request));
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpTest, ProxyVariablesOfTheEnvironmentAreIgnored) {
  ::setenv("http_proxy", "http://127.0.0.1:1", 1);
  ::setenv("HTTP_PROXY", "http://127.0.0.1:1", 1);
  ::setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
  // The variables point at a port where nothing listens, so a client that used them would fail.
  // They are removed before the check so that later tests do not inherit them.
  const HttpResponse response = Get("/good.json", JsonRequest());
  ::unsetenv("http_proxy");
  ::unsetenv("HTTP_PROXY");
  ::unsetenv("ALL_PROXY");
  EXPECT_TRUE(response.ok) << response.error;
}

TEST_F(HttpTest, PostSendsTheBodyWithItsContentType) {
  // No Content-Type is given, yet the echo shows application/json, which the client fills in
  // itself. With no accepted types listed, the text/plain answer is let through.
  HttpRequest request{
      .url = server_.Url("/echo"), .method = HttpMethod::kPost, .body = R"([{"id":"a-1"}])"};
  const HttpResponse response = Run(std::move(request));
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.body, R"(application/json|[{"id":"a-1"}])");
}

TEST_F(HttpTest, CallbacksRunOnlyFromPollOnTheCallingThread) {
  bool called = false;
  const auto caller = std::this_thread::get_id();
  client_.Send({.url = server_.Url("/good.json")}, [&](const HttpResponse&) {
    called = true;
    EXPECT_EQ(std::this_thread::get_id(), caller);
  });
  std::this_thread::sleep_for(200ms);  // long enough for the transfer to finish
  EXPECT_FALSE(called);
  // A finished request counts as pending until its callback has run.
  EXPECT_EQ(client_.Pending(), 1);
  EXPECT_TRUE(client_.PollUntilIdle(kBound));
  EXPECT_TRUE(called);
}

TEST_F(HttpTest, ACancelledRequestNeverCallsBack) {
  int calls = 0;
  const HttpRequestId slow = client_.Send({.url = server_.Url("/slow")}, [&](auto&) { ++calls; });
  const HttpRequestId done =
      client_.Send({.url = server_.Url("/good.json")}, [&](auto&) { ++calls; });
  std::this_thread::sleep_for(200ms);  // the quick one has finished, not yet delivered
  // Cancel works both on a running transfer and on a finished one whose callback is still waiting.
  // A second Cancel finds nothing and returns false.
  EXPECT_TRUE(client_.Cancel(slow));
  EXPECT_TRUE(client_.Cancel(done));
  EXPECT_FALSE(client_.Cancel(done));
  // Idle at once although /slow would need 3 s, because cancelled requests no longer count. The
  // later sleep and Poll would bring out a late delivery.
  EXPECT_TRUE(client_.PollUntilIdle(10ms));
  std::this_thread::sleep_for(100ms);
  client_.Poll();
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, AwaitRunsOneRequestsCallbackAndLeavesTheOthersToPoll) {
  std::vector<std::string> calls;
  const HttpRequestId first =
      client_.Send({.url = server_.Url("/good.json")}, [&](auto&) { calls.push_back("first"); });
  client_.Send({.url = server_.Url("/good.json")}, [&](auto&) { calls.push_back("other"); });
  const HttpRequestId slow =
      client_.Send({.url = server_.Url("/slow")}, [&](auto&) { calls.push_back("slow"); });
  std::this_thread::sleep_for(200ms);  // both quick ones have finished
  EXPECT_TRUE(client_.Await(first, kBound));
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_FALSE(client_.Await(first, 10ms)) << "already delivered";
  // Running out of time leaves the request pending, which is why Cancel can still find it below.
  EXPECT_FALSE(client_.Await(slow, 50ms)) << "not answered within the bound";
  EXPECT_EQ(client_.Poll(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "other"}));
  EXPECT_TRUE(client_.Cancel(slow));
}

TEST_F(HttpTest, ManyRequestsRunTogether) {
  int ok = 0;
  for (int i = 0; i < 20; ++i) {
    // Callbacks run inside PollUntilIdle on this thread, so a plain int is enough; each success
    // adds 1.
    client_.Send({.url = server_.Url("/good.json")}, [&](const HttpResponse& r) { ok += r.ok; });
  }
  EXPECT_TRUE(client_.PollUntilIdle(kBound));
  EXPECT_EQ(ok, 20);
}

TEST_F(HttpTest, DestroyingTheClientStopsRequestsInFlight) {
  // The test has a client of its own, so that it can be destroyed while the request is open.
  // Destruction has to abort the transfer: 1500 ms is half of what /slow takes.
  auto client = std::make_unique<HttpClient>();
  client->Send({.url = server_.Url("/slow")},
               [](auto&) { FAIL() << "delivered after destruction"; });
  const auto started = std::chrono::steady_clock::now();
  client.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms);
}

TEST(MediaTypeOfTest, DropsParametersSpacesAndCase) {
  // Everything from the semicolon on is cut, the rest trimmed and lowercased, so types can be
  // compared as plain strings; an empty type stays empty.
  EXPECT_EQ(MediaTypeOf("Application/JSON; charset=UTF-8"), "application/json");
  EXPECT_EQ(MediaTypeOf(" image/png "), "image/png");
  EXPECT_EQ(MediaTypeOf(""), "");
}

}  // namespace
}  // namespace rc
