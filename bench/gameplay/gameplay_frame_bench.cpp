// The gameplay scene as a player sees it: the first level at 1280x720,
// rendered offscreen on the machine's OpenGL driver (Mesa llvmpipe on CI), the
// vehicle driving under a held W, at each graphics quality level (set as the
// player's setting, past the loading screen). A game frame is one whole frame
// of the program — input, every component, physics, the interface, the render
// and the swap — timed from the end of one to the end of the next, as the
// swaps see them. In turns with it, the bare GL program (bare_frame.h) draws
// the very meshes of the game's last frame at the same places with one plain
// shader, paced the same way. Taking turns within one run means a machine
// busy with other work slows both alike, so the ratio holds.
//
// Counters, in milliseconds: median_ms and p99_ms of the game's frame (the
// budget: 16.7 and 33), bare_median_ms and bare_p99_ms of the bare program's,
// ratio (the medians'; the budget: 1.3), and the frame's draw calls and
// triangles. Run it on two cores as the small machines have them:
//   LP_NUM_THREADS=2 taskset -c 2,3 build/release/bench/gameplay/gameplay_frame_bench

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bare_frame.h"
#include "core/static_variables.h"
#include "platform/engine/engine.h"
#include "platform/input/input_service.h"
#include "platform/render/render_server.h"
#include "platform/render/render_service.h"
#include "platform/store/store.h"
#include "support/offscreen_gameplay.h"

namespace {

using namespace roadcrew;
using S = StaticVariables;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 400;  // shaders built, the loading screen gone, under way
// The two programs take turns in blocks of frames; a block's first frame,
// which finishes the other program's last one, is not counted.
constexpr int kBlocks = 40;
constexpr int kBlockFrames = 8;

double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

struct Spread {
  std::vector<double> ms;
  double At(double fraction) {
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(fraction * ms.size()))];
  }
};

// Frame times from the end of one frame to the end of the next, as the
// swaps see them.
template <class Frame>
void RunBlock(Frame&& frame, Spread& into) {
  frame();
  auto last = Clock::now();
  for (int i = 0; i < kBlockFrames; ++i) {
    frame();
    into.ms.push_back(Milliseconds(last));
    last = Clock::now();
  }
}

void BM_GameplayFrameOffscreen(benchmark::State& state) {
  auto store = rc::Store::OpenInMemory();
  // Straight into driving: the direct flow after a first level was started.
  store->SetInt(S::directGameplay, 1);
  store->SetInt(S::numOfUnlockedLevels, 1);
  store->SetInt(S::comingFromSpash, 0);
  store->SetInt(S::privacyPolicyShown, 1);
  // The player's graphics setting, which the settings manager applies at start.
  store->SetInt(S::graphicsSettings, static_cast<int>(state.range(0)));
  {
    bench::BareFrame* bare = nullptr;  // made with the render backend, in the window's context
    bench::OffscreenGameplay session(
        *store, "frame-bench", [&bare](std::unique_ptr<rc::RenderBackend> gl) {
          auto recording = std::make_unique<bench::RecordingBackend>(std::move(gl));
          bare = &recording->bare();
          return recording;
        });
    if (!session.Error().empty() || !bare) {
      state.SkipWithError(session.Error().empty() ? "no GL backend to record"
                                                  : session.Error().c_str());
      return;
    }
    // The program's own frame: the swap of the frame before and the wait for
    // it happen inside the next frame, so the CPU runs one frame while the
    // driver draws the one before.
    auto gameFrame = [&] { session.Frame(); };
    // The bare program paced the same way: it waits for its previous frame,
    // draws this one and lets it go.
    GLsync bareDone = nullptr;
    auto bareFrame = [&] {
      if (bareDone) {
        glClientWaitSync(bareDone, GL_SYNC_FLUSH_COMMANDS_BIT, 2'000'000'000);
        glDeleteSync(bareDone);
      }
      bare->draw(session.Services().Render().Server().lastPlan());
      bareDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      glFlush();
      session.Window().swap();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) gameFrame();
    session.Services().Input().Inject(rc::InputEvent::KeyDown(rc::Key::W));

    Spread game, plain;
    for (auto _ : state) {
      for (int block = 0; block < kBlocks; ++block) {
        RunBlock(gameFrame, game);
        RunBlock(bareFrame, plain);
      }
    }
    if (bareDone) glDeleteSync(bareDone);
    const rc::FrameStats& stats = session.Services().Render().Stats();
    state.counters["median_ms"] = game.At(0.5);
    state.counters["p99_ms"] = game.At(0.99);
    state.counters["bare_median_ms"] = plain.At(0.5);
    state.counters["bare_p99_ms"] = plain.At(0.99);
    state.counters["ratio"] = game.At(0.5) / plain.At(0.5);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
  }
}
BENCHMARK(BM_GameplayFrameOffscreen)
    ->ArgName("quality")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
