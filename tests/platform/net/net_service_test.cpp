// Network callbacks in the running engine: they run inside a frame, after the frame's
// updates, on the main thread; the simulated clock has nothing to do with network time.
#include <gtest/gtest.h>

#include "platform/net/net_service.h"
#include "support/engine_fixture.h"
#include "test_server.h"

namespace rc {
namespace {

using namespace std::chrono_literals;

class NetServiceTest : public test::EngineTest {};

TEST_F(NetServiceTest, RequestsAndPingsCompleteInsideAFrame) {
  test::TestServer server([](httplib::Server& s, test::TestServer&) {
    s.Get("/config", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"UseFuel":"1"})", "application/json");
    });
  });
  NetService net;
  engine().AddService(&net);
  const auto main_thread = std::this_thread::get_id();
  bool in_frame = false;
  int frame_of_answer = -1;
  int frame_of_ping = -1;
  int frame = 0;
  net.Http().Send({.url = server.Url("/config")}, [&](const HttpResponse& response) {
    EXPECT_TRUE(in_frame);
    EXPECT_EQ(std::this_thread::get_id(), main_thread);
    EXPECT_TRUE(response.ok) << response.error;
    frame_of_answer = frame;
  });
  net.Ping().Ping("127.0.0.1", 1000ms, [&](const PingResult&) {
    EXPECT_TRUE(in_frame);
    frame_of_ping = frame;
  });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while ((frame_of_answer < 0 || frame_of_ping < 0) &&
         std::chrono::steady_clock::now() < deadline) {
    ++frame;
    in_frame = true;
    engine().RunFrame(kFrame);
    in_frame = false;
    std::this_thread::sleep_for(1ms);
  }
  engine().RemoveService(&net);
  EXPECT_GE(frame_of_answer, 1);
  EXPECT_GE(frame_of_ping, 1);
}

}  // namespace
}  // namespace rc
