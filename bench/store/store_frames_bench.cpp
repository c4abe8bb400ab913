// What a frame spends in the store while the game is played: every level played headless by
// the autopilot from a first start (the first-run defaults, the scene loads, the level's
// writes and its outcome), on a store file on disk as the program keeps it, with the game's
// own keeper checkpointing at scene loads and outcomes on the store's thread. Counters:
// longest_frame_ms, the most time one frame spent in the store (writes, commits, checkpoints
// on the frame's thread; the budget is 1 ms), and frames_over_1ms. The files live in
// $RC_BENCH_DIR, or the system's temporary folder: put it on the disk the game would use.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/save_keeper.h"
#include "platform/store/store.h"
#include "support/autopilot_run.h"

namespace {

using namespace roadcrew;

constexpr double kMaxSimulated = 600.0;  // s

std::filesystem::path BenchFolder() {
  const char* base = getenv("RC_BENCH_DIR");
  const std::filesystem::path root =
      base != nullptr && *base != '\0' ? base : std::filesystem::temp_directory_path();
  std::string pattern = (root / "rc-store-frames-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a bench folder");
  return pattern;
}

struct StoreFrames {
  double longestMs = 0.0;
  int overBudget = 0;
  bool passed = false;
};

StoreFrames PlayLevel(int level) {
  const std::filesystem::path folder = BenchFolder();
  rc::StoreOpenResult opened = rc::Store::Open(folder / "store.db");
  if (!opened.store) throw std::runtime_error(opened.error);
  std::unique_ptr<rc::Store> store = std::move(opened.store);
  {
    rc::StoreBatch together(*store);  // as --level N writes them
    store->SetInt("numOfUnlockedLevels", level);
    store->SetInt("currentLevelPrefs", level);
  }
  StoreFrames out;
  {
    bench::AutopilotRun run(*store, folder);
    run.Play(kMaxSimulated);
    out = {run.Services().Saving().LongestFrameMilliseconds(),
           run.Services().Saving().FramesOverBudget(), run.Result().passed};
  }
  store.reset();
  std::filesystem::remove_all(folder);
  return out;
}

void BM_StoreTimePerFrame(benchmark::State& state) {
  StoreFrames worst;
  for (auto _ : state) {
    const StoreFrames played = PlayLevel(static_cast<int>(state.range(0)));
    if (!played.passed) {
      state.SkipWithError("the autopilot did not pass the level");
      return;
    }
    worst.longestMs = std::max(worst.longestMs, played.longestMs);
    worst.overBudget = std::max(worst.overBudget, played.overBudget);
  }
  state.counters["longest_frame_ms"] = worst.longestMs;
  state.counters["frames_over_1ms"] = worst.overBudget;
}
BENCHMARK(BM_StoreTimePerFrame)
    ->ArgName("level")
    ->DenseRange(1, 5)
    ->Unit(benchmark::kSecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
