// Cost of AnalyticsSink::Log() (one fsynced append on the main loop) next to the bare
// write + fsync of a line of the same size, measured in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>

#include "platform/analytics/analytics_sink.h"

namespace {

// Times one analytics event logged through the sink, then a plain write and fsync of a prepared
// line, so the gap between the two results is what the sink adds to the disk's own cost. Each
// benchmark works in its own emptied temporary folder, named after the case and the process id,
// opens its target once outside the timed loop and deletes the folder at the end.
std::filesystem::path FreshFolder(const char* name) {
  const auto folder = std::filesystem::temp_directory_path() /
                      (std::string("rc-bench-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void BM_SinkLog(benchmark::State& state) {
  const auto folder = FreshFolder("sink");
  {
    auto opened = rc::AnalyticsSink::Open(folder, "firebase", {}, nullptr);
    for (auto _ : state) {
      opened.sink->Log("ad_impression", {{"ad_platform", "AppLovin"},
                                         {"ad_source", "network"},
                                         {"value", 0.0125},
                                         {"currency", "USD"}});
    }
  }
  // The inner block has ended, so the opened sink is gone before its folder is deleted.
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SinkLog)->Unit(benchmark::kMicrosecond);

void BM_BareAppendFsync(benchmark::State& state) {
  const auto folder = FreshFolder("bare");
  const int fd = ::open((folder / "bare.jsonl").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  const std::string line(260, 'x');
  for (auto _ : state) {
    benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
    ::fsync(fd);
  }
  ::close(fd);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BareAppendFsync)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before the benchmarks run, so spdlog messages below warn are not printed during the
  // timing.
  spdlog::set_level(spdlog::level::warn);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
