// A child process for the crash tests, killed with SIGKILL at random moments.
//
//   analytics_child append DIR COUNT     logs COUNT events, printing each sequence number
//                                        to stdout once Log() has returned
//   analytics_child upload DIR ENDPOINT  prints "ready" once the queue is open, uploads
//                                        it and exits 0 once it is empty
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/analytics/analytics_sink.h"

namespace {

int Append(const std::string& folder, int count) {
  rc::AnalyticsSinkOpen opened = rc::AnalyticsSink::Open(folder, "firebase", {}, nullptr);
  if (!opened.sink) return 2;
  for (int i = 0; i < count; ++i) {
    const std::string name = "StartLevel_" + std::to_string(i);
    if (!opened.sink->Log(name, {{"level", static_cast<double>(i)}, {"mode", "direct"}})) return 3;
    const std::string line = std::to_string(opened.sink->queue().Pending().back().sequence) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 4;
    }
  }
  return 0;
}

int Upload(const std::string& folder, const std::string& endpoint) {
  rc::HttpClient http;
  rc::UploadSettings settings{.endpoint = endpoint,
                              .batch_size = 3,
                              .first_retry_seconds = 0.01,
                              .max_retry_seconds = 0.05};
  rc::AnalyticsSinkOpen opened = rc::AnalyticsSink::Open(folder, "firebase", settings, &http);
  if (!opened.sink) return 2;
  if (::write(STDOUT_FILENO, "ready\n", 6) != 6) return 4;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!opened.sink->queue().Pending().empty()) {
    if (std::chrono::steady_clock::now() > deadline) return 3;
    opened.sink->Tick();
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_level(spdlog::level::off);
  if (argc != 4) return 1;
  const std::string mode = argv[1];
  if (mode == "append") return Append(argv[2], std::atoi(argv[3]));
  if (mode == "upload") return Upload(argv[2], argv[3]);
  return 1;
}
