// The program as a player starts it, in a window on SDL's offscreen driver (Mesa llvmpipe
// through EGL on CI), measured from outside:
//
// BM_StartToFirstFrame: from the moment the program is started to the moment its first frame
// is shown, taking turns with the bare SDL2 + OpenGL program (bare_first_frame.cpp), so a
// machine busy with other work slows both alike. Counters: median_ms (the game), bare_ms, and
// ratio (the budget: 2). The first start of each, which makes the store and fills the
// driver's shader cache, is left out.
//
// BM_ResidentMemory/quality: the first level driven by the autopilot for some seconds at each
// graphics quality, and the memory the kernel counts resident as the run ends: resident_mib
// (the budget: 160), anonymous_mib (what the program allocated) and file_mib (its libraries).
//
// Run it on two cores as the small machines have them:
//   LP_NUM_THREADS=2 taskset -c 2,3 build/release/bench/program/program_bench

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 12;
// The start-up screens, then the level loaded and driven for a few seconds.
constexpr int kMemorySeconds = 12;

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process environment with the offscreen driver and silent audio set.
std::vector<std::string> OffscreenEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  return env;
}

// Runs `args` to its end with its standard output into `out` (when given); its exit status.
int Run(const std::vector<std::string>& args, const fs::path& out = {}) {
  std::vector<std::string> env = OffscreenEnvironment();
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string outPath = out.empty() ? "/dev/null" : out.string();
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

fs::path DataFolder(const std::string& name) {
  const fs::path data = fs::temp_directory_path() / ("rc-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  return data;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const fs::path data = DataFolder("start-bench");
  const fs::path report = data / "report.json";
  const fs::path printed = data / "bare.txt";
  const std::vector<std::string> game = {
      RC_PROGRAM,      "--frames",    "3",
      "--data-dir",    data.string(), "--report",
      report.string(), "--content",   std::string(RC_SOURCE_DIR) + "/content"};
  const std::vector<std::string> bare = {RC_BARE_FIRST_FRAME};
  std::vector<double> gameMs, bareMs;
  for (auto _ : state) {
    for (int round = 0; round <= kRounds; ++round) {
      double started = MonotonicSeconds();
      if (Run(game) != 0) return state.SkipWithError("the program did not run");
      const nlohmann::json r = ReadJson(report);
      const auto shown = r.is_object() ? r["render"].find("firstFrameShownMonotonicSeconds")
                                       : nlohmann::json::const_iterator{};
      if (!r.is_object() || shown == r["render"].end()) {
        return state.SkipWithError("the report does not say when the first frame was shown");
      }
      if (round > 0) gameMs.push_back((shown->get<double>() - started) * 1000.0);

      started = MonotonicSeconds();
      if (Run(bare, printed) != 0) return state.SkipWithError("the bare program did not run");
      double bareShown = 0.0;
      std::ifstream(printed) >> bareShown;
      if (round > 0) bareMs.push_back((bareShown - started) * 1000.0);
    }
  }
  fs::remove_all(data);
  state.counters["median_ms"] = Median(gameMs);
  state.counters["bare_ms"] = Median(bareMs);
  state.counters["ratio"] = Median(gameMs) / Median(bareMs);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidentMemory(benchmark::State& state) {
  const fs::path data = DataFolder("memory-bench");
  {
    rc::StoreOpenResult opened = rc::Store::Open(data / "store.db");
    if (!opened.store) return state.SkipWithError(opened.error.c_str());
    // The player's choice, so the first start does not try qualities of its own.
    opened.store->SetInt("graphicsSettings", static_cast<int>(state.range(0)));
    opened.store->SetInt("graphicsQualityChosen", 1);
  }
  const fs::path report = data / "report.json";
  const std::vector<std::string> game = {
      RC_PROGRAM,    "--level",       "1",
      "--autopilot", "--seconds",     std::to_string(kMemorySeconds),
      "--report",    report.string(), "--data-dir",
      data.string(), "--content",     std::string(RC_SOURCE_DIR) + "/content"};
  nlohmann::json memory;
  for (auto _ : state) {
    Run(game);  // the autopilot may not finish in the time given: that is not failure here
    const nlohmann::json r = ReadJson(report);
    if (!r.is_object() || !r.contains("memory")) {
      return state.SkipWithError("the program wrote no report of its memory");
    }
    const auto& loads = r["sceneLoads"];
    const bool level = std::any_of(loads.begin(), loads.end(), [](const nlohmann::json& load) {
      return load.value("scene", "") == "Gameplay" && load.value("ok", false);
    });
    if (!level) return state.SkipWithError("the level did not load within the run");
    memory = r["memory"];
  }
  fs::remove_all(data);
  state.counters["resident_mib"] = memory.value("residentMiB", 0.0);
  state.counters["peak_mib"] = memory.value("peakResidentMiB", 0.0);
  state.counters["anonymous_mib"] = memory.value("anonymousMiB", 0.0);
  state.counters["file_mib"] = memory.value("fileBackedMiB", 0.0);
}
BENCHMARK(BM_ResidentMemory)
    ->ArgName("quality")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
