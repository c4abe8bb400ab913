// The gameplay scene as a player sees it: the first level at 1280x720,
// rendered offscreen on the machine's OpenGL driver (Mesa llvmpipe on CI), the
// vehicle driving under a held W. Each iteration is one whole frame of the
// program — input, every component, physics, the interface, the render and
// the swap, finished on the GPU — and the counters give the mean, the median
// and the 99th percentile of the frame time in milliseconds (the goal: 60
// frames a second, 16.7 ms), at each graphics quality level. Set
// LP_NUM_THREADS=2 to measure the two-core case.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/game_services.h"
#include "core/static_variables.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/input/input_service.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"
#include "platform/ui/ui_service.h"

namespace {

using namespace roadcrew;
using S = StaticVariables;

constexpr double kFrame = 1.0 / 60.0;

void BM_GameplayFrameOffscreen(benchmark::State& state) {
  auto store = rc::Store::OpenInMemory();
  rc::Prefs::Bind(store.get());
  // Straight into driving: the direct flow after a first level was started.
  store->SetInt(S::directGameplay, 1);
  store->SetInt(S::comingFromSpash, 0);
  store->SetInt(S::privacyPolicyShown, 1);
  // The player's graphics setting, which the settings manager applies at start.
  store->SetInt(S::graphicsSettings, static_cast<int>(state.range(0)));
  rc::Device device;
  rc::Device::Bind(&device);
  rc::Random::Seed(1);

  rc::WindowOptions windowOptions;
  windowOptions.title = "Roadcrew bench";
  windowOptions.offscreen = true;
  windowOptions.vsync = false;
  auto window = rc::Window::open(windowOptions);
  if (!window) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  const std::filesystem::path content = std::filesystem::path(RC_SOURCE_DIR) / "content";
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("rc-frame-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  {
    auto enginePtr = std::make_unique<rc::Engine>(content);
    rc::Engine& engine = *enginePtr;
    GameServicesOptions options;
    options.window = window->get();
    options.contentRoot = content;
    options.dataFolder = data;
    std::string error;
    auto services = GameServices::Start(engine, options, error);
    if (!services || engine.Scenes().LoadBuildList() || engine.Scenes().LoadSceneNow("Gameplay")) {
      state.SkipWithError(("cannot start the gameplay scene: " + error).c_str());
      return;
    }
    services->Ui().SetScreenSize((*window)->drawableSize());
    const rc::InputEvent w = rc::InputEvent::KeyDown(rc::Key::W);
    auto frame = [&] {
      engine.RunFrame(kFrame);
      glFinish();
      services->Render().Present();
    };
    // Shaders compiled, the overlay laid out and the level's loading screen gone.
    for (int i = 0; i < 400; ++i) frame();
    services->Input().Inject(w);

    std::vector<double> milliseconds;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      frame();
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    double sum = 0.0;
    for (double ms : milliseconds) sum += ms;
    state.counters["mean_ms"] = sum / static_cast<double>(milliseconds.size());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] =
        milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
    enginePtr.reset();  // the world goes first, while its services still exist
    services.reset();
  }
  std::filesystem::remove_all(data);
  rc::Prefs::Bind(nullptr);
  rc::Device::Bind(nullptr);
}
BENCHMARK(BM_GameplayFrameOffscreen)
    ->ArgName("quality")
    ->DenseRange(0, 2)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
