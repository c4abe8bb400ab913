/*
 * Builds a throwaway game for each test and takes it apart again. StartGame lays out a temporary
 * content folder, binds a fresh in-memory store and a device to their global slots, then creates
 * the engine and adds the services to it. The helpers step that engine in fixed frames, send it
 * keys and clicks, and read results back from the world, the store, the analytics queues and a
 * file of opened addresses. StopGame unwinds it all, including static state that outlives the
 * engine, so one test does not leak into the next. A test that wants another scene calls StopGame
 * and then StartGame.
 */
#include "hud/hud_fixture.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <variant>

#include <fmt/format.h>

#include "analytics/analytics_link.h"
#include "core/launch_settings.h"
#include "core/level_control.h"
#include "core/prefs_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/random.h"
#include "platform/store/prefs.h"
#include "platform/ui/graphic.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew::test {

namespace fs = std::filesystem;

namespace {

const fs::path kSource = RC_SOURCE_DIR;

/// The real content folder with scenes/Gameplay.json taken from `scene`.
void LayOutContent(const fs::path& root, const fs::path& scene) {
  // Clears what an earlier run may have left, since create_symlink fails on a path that already
  // exists.
  fs::remove_all(root);
  fs::create_directories(root / "scenes");
  for (const auto& entry : fs::directory_iterator(kSource / "content")) {
    // The scenes folder is a real directory here, not a link, so that Gameplay.json can be swapped
    // without touching the source tree.
    if (entry.path().filename() == "scenes") continue;
    fs::create_symlink(entry.path(), root / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(kSource / "content/scenes")) {
    if (entry.path().filename() == "Gameplay.json") continue;
    fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
  }
  fs::create_symlink(scene, root / "scenes/Gameplay.json");
  fs::create_directory_symlink(kSource / "tests/hud/content/hud_test", root / "hud_test");
}

std::string ValueText(const rc::AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        // Strings pass through unchanged; the other types are formatted, so the integer 3 becomes
        // "3".
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
          return v;
        } else {
          return fmt::format("{}", v);
        }
      },
      value);
}

}  // namespace

void HudTest::SetUp() {
  StartGame(SceneFile::Test);
}

void HudTest::TearDown() {
  StopGame();
}

void HudTest::StartGame(SceneFile scene, Drawing drawing, KeySource keys) {
  // The process id and the test's name keep tests that run at the same time out of each other's
  // folders.
  root_ = fs::temp_directory_path() /
          fmt::format("rc-hud-{}-{}", ::getpid(),
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  LayOutContent(root_ / "content", scene == SceneFile::Real
                                       ? kSource / "content/scenes/Gameplay.json"
                                       : kSource / "tests/hud/content/scenes/Gameplay.json");
  const fs::path opener = root_ / "open-url";
  // The script appends its first argument as a line to opened.txt, which OpenedUrls reads. The
  // stream is a temporary, so the file is closed before its permissions change.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << (root_ / "opened.txt").string()
                        << "'\n";
  fs::permissions(opener, fs::perms::owner_all);

  store_ = rc::Store::OpenInMemory();
  // Has to come before MakePrefs, which is handed no store of its own.
  rc::Prefs::Bind(store_.get());
  // What the boot scene writes on the first launch.
  PrefsManager().MakePrefs();
  rc::DeviceSettings settings;
  settings.memory_mb = 8192;
  settings.url_opener = opener;
  device_ = std::make_unique<rc::Device>(settings);
  rc::Device::Bind(device_.get());
  // A fixed seed makes random choices repeat from run to run.
  rc::Random::Seed(1);
  rc::AudioListener::SetPause(false);
  rc::MobileControls::SetMode(rc::MobileControlMode::TouchButtons);

  engine_ = std::make_unique<rc::Engine>(root_ / "content");
  // Without a window nothing else here starts SDL's video, so the dummy driver is started to
  // provide an event queue.
  if (keys == KeySource::SdlQueue && drawing == Drawing::Headless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Set only once SDL has started, so that StopGame shuts down only what was started here.
    sdlVideo_ = true;
    // Drops events left in the queue, which would otherwise reach the test as input.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  input_ = std::make_unique<rc::InputService>(/*headless=*/keys == KeySource::Injected);
  engine_->AddService(input_.get());
  physics_ = std::make_unique<rc::PhysicsService>(*engine_);
  engine_->AddService(physics_.get());
  auto audio = rc::AudioService::Open(engine_->Clock(), root_ / "content/audio", true);
  ASSERT_TRUE(audio) << audio.error();
  audio_ = std::move(*audio);
  engine_->AddService(audio_.get());
  ads_ = std::make_unique<rc::AdService>(engine_->Clock());
  engine_->AddService(ads_.get());
  fs::create_directories(root_ / "analytics");
  analytics_ =
      std::make_unique<rc::AnalyticsService>(root_ / "analytics", rc::AnalyticsSettings{}, nullptr);
  engine_->AddService(analytics_.get());
  AnalyticsLink::Bind(analytics_.get());
  if (drawing == Drawing::Offscreen) {
    rc::WindowOptions options;
    options.offscreen = true;
    auto window = rc::Window::open(options);
    ASSERT_TRUE(window) << window.error();
    window_ = std::move(*window);
    auto service = rc::RenderService::CreateForWindow(*window_);
    ASSERT_TRUE(service) << service.error();
    renderService_ = std::move(*service);
  } else {
    render_ = rc::RenderServer::headless();
  }
  // Just one of the two render servers exists: the render service's own when drawing offscreen,
  // the headless one otherwise.
  ui_ = std::make_unique<rc::UiService>(renderService_ ? renderService_->Server() : *render_,
                                        input_->State());
  ui_->SetScreenSize({1280, 720});
  engine_->AddService(ui_.get());
  if (renderService_) engine_->AddService(renderService_.get());
  // LoadBuildList returns an error, so a false result means success.
  ASSERT_FALSE(engine_->Scenes().LoadBuildList());
}

void HudTest::StopGame() {
  // A second call returns here, so a test may stop the game itself and still go through TearDown.
  if (!engine_) return;
  // Services leave in the reverse of the order they were added. Headless runs have no render
  // service, and a failed start may lack others, hence the null check.
  for (rc::EngineService* s : std::initializer_list<rc::EngineService*>{
           renderService_.get(), ui_.get(), analytics_.get(), ads_.get(), audio_.get(),
           physics_.get(), input_.get()}) {
    if (s) engine_->RemoveService(s);
  }
  AnalyticsLink::Bind(nullptr);
  rc::VehicleController::SetActivePlayerVehicle(nullptr);
  // The engine goes first, then each object before what it was built on: the interface before the
  // render server and input, the render service before its window.
  engine_.reset();
  ui_.reset();
  render_.reset();
  renderService_.reset();
  window_.reset();
  analytics_.reset();
  ads_.reset();
  audio_.reset();
  physics_.reset();
  input_.reset();
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlVideo_ = false;
  // Store and device are only unbound, not destroyed, so their values can still be read until the
  // next StartGame replaces them.
  rc::Prefs::Bind(nullptr);
  rc::Device::Bind(nullptr);
  LaunchSettings::Get() = {};
  rc::AudioListener::SetPause(false);
  rc::MobileControls::SetMode(rc::MobileControlMode::TouchButtons);
  // Static members outlive the engine, so they are set back by hand.
  LevelControl::reverseLevel = false;
  LevelControl::checkpointCounter = 1;
  fs::remove_all(root_);
}

void HudTest::LoadGameplay() {
  auto error = engine_->Scenes().LoadSceneNow("Gameplay");
  ASSERT_FALSE(error) << error->ToString();
}

void HudTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
}

void HudTest::RunFor(double seconds) {
  // Adding 0.5 rounds to the nearest frame: 0.4 s is 24 frames even if the division lands just
  // below 24.
  Frames(static_cast<int>(seconds / kFrame + 0.5));
}

int HudTest::SceneLoads() const {
  int loads = 0;
  // Failed loads are left out of the count.
  for (const auto& record : engine_->Scenes().Records()) loads += record.ok ? 1 : 0;
  return loads;
}

bool HudTest::RunUntilSceneLoaded(double seconds) {
  // Compares counts, so loading the same scene again is noticed too.
  const int before = SceneLoads();
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
    Frames(1);
    if (SceneLoads() > before) return true;
  }
  return false;
}

void HudTest::Tap(rc::Key key) {
  // The frame between the two events sees the key held down.
  input_->Inject(rc::InputEvent::KeyDown(key));
  Frames(1);
  input_->Inject(rc::InputEvent::KeyUp(key));
  Frames(1);
}

void HudTest::Click(const std::string& path) {
  const rc::UiResult result = ui_->Click(path);
  // A fatal failure leaves only this helper; the calling test carries on.
  ASSERT_TRUE(result) << result.message;
  Frames(1);
}

bool HudTest::Shown(const std::string& path) const {
  // Find passes over inactive objects, so a hidden widget counts as not shown.
  return engine_->GetWorld().Find(path) != nullptr;
}

std::string HudTest::TextOf(const std::string& path) const {
  rc::GameObject* go = engine_->GetWorld().Find(path);
  rc::Text* text = go ? go->GetComponent<rc::Text>() : nullptr;
  // A missing text yields a message with its path, so the failed comparison says what was missing.
  return text ? text->text : "<no text at " + path + ">";
}

std::vector<std::string> HudTest::AnalyticsEvents() const {
  std::vector<std::string> out;
  // Events are grouped by service, not in the order they were logged across services.
  for (const char* service : {AnalyticsLink::kFirebase, AnalyticsLink::kGameAnalytics}) {
    rc::AnalyticsSink* sink = analytics_->Sink(service);
    if (!sink) continue;
    for (const rc::AnalyticsEvent& e : sink->queue().Pending()) {
      std::string line = e.service + " " + e.name;
      for (const rc::AnalyticsParam& p : e.params) line += " " + p.name + "=" + ValueText(p.value);
      out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> HudTest::OpenedUrls(std::size_t atLeast) const {
  // Wall-clock time, because the opener is a separate process that the simulated clock does not
  // drive.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    // The file is read from the start each round. On timeout the short list is returned without a
    // failure, so callers must check its size.
    std::vector<std::string> out;
    std::ifstream in(root_ / "opened.txt");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    if (out.size() >= atLeast || std::chrono::steady_clock::now() > deadline) return out;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace roadcrew::test
