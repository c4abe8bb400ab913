// Whole levels played headless by the autopilot, the way `roadcrew --headless --autopilot
// --level N` plays them: the game's own services over its content, the boot scene, the
// launch, Play, the level's route and its level-complete panel, at 1/60 s frames. Counter
// realtime_x: simulated seconds per wall-clock second (the budget is at least 100); a run
// whose autopilot does not pass is reported as an error.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "core/static_variables.h"
#include "platform/store/store.h"
#include "support/autopilot_run.h"

namespace {

using namespace roadcrew;
using S = StaticVariables;

constexpr double kMaxSimulated = 600.0;  // s

struct Playthrough {
  bool passed = false;
  std::string message;
  double simulated = 0.0;  // s
};

Playthrough PlayLevel(int level) {
  auto store = rc::Store::OpenInMemory();
  store->SetInt(S::numOfUnlockedLevels, level);
  store->SetInt(S::currentLevelPrefs, level);
  const auto data =
      std::filesystem::temp_directory_path() / ("rc-autopilot-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  Playthrough out;
  {
    bench::AutopilotRun run(*store, data);
    out.simulated = run.Play(kMaxSimulated);
    out.passed = run.Result().passed;
    out.message = run.Result().finished ? run.Result().message : "did not finish";
  }
  std::filesystem::remove_all(data);
  return out;
}

void BM_AutopilotLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double simulated = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const Playthrough played = PlayLevel(level);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += played.simulated;
    if (!played.passed) {
      state.SkipWithError(("the autopilot failed: " + played.message).c_str());
      return;
    }
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["realtime_x"] = simulated / wall;
}
BENCHMARK(BM_AutopilotLevel)
    ->DenseRange(1, 5)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
