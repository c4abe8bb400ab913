/*
 * Turns launch options into one complete run and an exit code. Run() calls SetUp(), enters the
 * frame loop only if that succeeded, and passes through ShutDown() in either case. Failures go
 * through Fail(), which records the outcome and exit code but stops nothing by itself, so callers
 * return false or ask the device to quit. The loop checks StopsAfter() between frames, and
 * AfterFrame() takes pictures before the frame is presented. Ahead of each picture, FrameKept()
 * tells the drawing side during the frame whether that frame will be needed.
 */
#include "app/game_app.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdio>
#include <thread>

#include "app/game_services.h"
#include "app/report.h"
#include "app/window_settings.h"
#include "core/control_bindings.h"
#include "core/launch_settings.h"
#include "core/post_fx_setting.h"
#include "core/level_list.h"
#include "core/save_keeper.h"
#include "hud/vsync_toggle.h"
#include "levels/autopilot_route.h"
#include "platform/engine/random.h"
#include "platform/input/input_service.h"
#include "platform/render/render_service.h"
#include "platform/scene/content_library.h"
#include "platform/store/prefs.h"
#include "platform/time/static_event.h"
#include "platform/ui/ui_service.h"
#include "platform/vehicle/mobile_controls.h"
#include "promo/cross_promo.h"

namespace roadcrew {

namespace {

// Offscreen runs use this step too, since SimulatedClock() covers both kinds. Sixty frames advance
// the game by one second, however long they take to compute.
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

// Visiting the variant hands JSON the type it actually holds, so a stored number stays a number in
// the report and text stays text.
nlohmann::json StoreValueJson(const rc::StoreValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace

GameApp::GameApp(LaunchOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() = default;

// Sets exit code 2, apart from 1 for a scenario that failed or did not finish and 3 for unsaved
// changes. Callers that return bool write `return Fail(...), false`, where the comma discards the
// code returned here.
int GameApp::Fail(const std::string& line) {
  std::fprintf(stderr, "roadcrew: %s\n", line.c_str());
  log_.LogQuietly("error", line);
  outcome_ = "error";
  exitCode_ = 2;
  return exitCode_;
}

// --level must name a level of the list, by its number or its name; it is checked before the
// store is touched, so a level the list does not have is never written to it.
std::string GameApp::ResolveLevel(const std::filesystem::path& contentRoot) {
  // An empty string means nothing to refuse. Without --level, level_ stays empty and SetUp()
  // leaves the stored level alone.
  if (!options_.level) return {};
  // The engine does not exist yet at this point, so the check opens a content library of its own,
  // which lasts only for this call.
  rc::ContentLibrary library(contentRoot);
  const LevelCount count = CountPlayableLevels(library);
  if (!count.playable) return "--level: cannot tell which levels there are: " + count.error;
  const std::string& asked = *options_.level;
  int number = 0;
  const auto [end, error] = std::from_chars(asked.data(), asked.data() + asked.size(), number);
  // The number must use up the whole text. "12" is level 12, while "12a" stops at the letter and
  // is looked up as a name instead.
  if (error != std::errc() || end != asked.data() + asked.size()) {
    const std::optional<int> named = FindLevelByName(count, asked);
    if (!named) return "--level: no level is called " + asked;
    number = *named;
  }
  // With 40 playable levels, 1 and 40 pass while 0 and 41 are refused. A number found by name goes
  // through the same test.
  if (number < 1 || number > *count.playable) {
    return "--level: " + asked + " is not a level (1.." + std::to_string(*count.playable) + ")";
  }
  level_ = number;
  return {};
}

// The store's lock tells a second copy of the program to stop before it touches the log of
// the copy that runs, so the log file is opened only once the store is.
bool GameApp::OpenStoreThenLog() {
  // Folders are worked out and created before the store opens, because the database lives in the
  // data folder and the log in the state folder.
  rc::FoldersResult folders =
      rc::ResolveFolders(rc::FolderEnvironment::FromProcess(), options_.dataDir);
  if (!folders.folders) return Fail(folders.error), false;
  folders_ = *folders.folders;
  if (std::string error = rc::CreateFolders(folders_); !error.empty()) return Fail(error), false;

  rc::StoreOpenResult opened = rc::Store::Open(folders_.data / "store.db");
  if (!opened.store) return Fail(opened.error), false;
  store_ = std::move(opened.store);
  // Prefs receives a plain pointer and store_ keeps ownership, so the store must outlive its use
  // through Prefs.
  rc::Prefs::Bind(store_.get());

  // A log file that cannot be opened is only worth a warning and the run goes on, unlike a store
  // that cannot be opened, which ends it. The crash notice needs the log file and so comes after
  // this.
  const std::string logError = log_.AttachFile(folders_.state / "roadcrew.log");
  InstallCrashNotice(log_.LogFile());
  if (!logError.empty()) spdlog::warn("{}", logError);
  spdlog::info("Data folder {}, config {}, logs {}, caches {}", folders_.data.string(),
               folders_.config.string(), folders_.state.string(), folders_.cache.string());
  return true;
}

// Every path that returns false has already called Fail(), so Run() needs no message of its own.
// The order matters: the level check precedes the store, the store precedes whatever reads saved
// values, and the engine precedes its services.
bool GameApp::SetUp() {
  log_.Install();
  const std::filesystem::path contentRoot =
      options_.contentDir ? *options_.contentDir
                          : rc::FindContentRoot("/proc/self/exe", RC_INSTALLED_CONTENT);
  // Only the number is remembered here. It is written to the store further down, once the store is
  // open.
  if (std::string refused = ResolveLevel(contentRoot); !refused.empty()) {
    return Fail(refused), false;
  }
  if (!OpenStoreThenLog()) return false;

  ControlBindings::Load(folders_.config);
  device_ = std::make_unique<rc::Device>();
  rc::Device::Bind(device_.get());
  rc::Random::Seed(options_.seed);

  LaunchSettings& launch = LaunchSettings::Get();
  if (options_.flow)
    launch.flow = *options_.flow == "menu" ? GameFlow::MainMenuFlow : GameFlow::DirectGame;
  if (level_) {
    // Playing a chosen level means the store points at it, so the game's own
    // flow builds it and advances from it.
    rc::StoreBatch together(*store_);
    // Both keys take the same number. With --level 5 the unlocked count and the current level both
    // become 5, replacing whatever the store held.
    store_->SetInt("numOfUnlockedLevels", *level_);
    store_->SetInt("currentLevelPrefs", *level_);
  }
  launch.autopilot = options_.autopilot;
  if (options_.postFx) launch.postFx = PostFxSetting::Parse(*options_.postFx);

  spdlog::info("Content from {}", contentRoot.string());
  engine_ = std::make_unique<rc::Engine>(contentRoot);
  if (!StartServices(contentRoot)) return false;
  rc::SceneManager& scenes = engine_->Scenes();
  // This may fire in the middle of a frame, so it only records the error and asks for a quit. The
  // loop sees the request at its next check.
  scenes.onLoadFailed = [this](const rc::ContentError& error) {
    Fail(error.ToString());
    device_->Quit();
  };

  // Every named game event goes into the report, in the order raised.
  rc::StaticEvent::Observe([this](const char* name) {
    // Observing starts before the boot scene loads, so events raised during that load are recorded
    // as well. frames_ goes up only after a frame has run, so events of the first frame also carry
    // frame 0.
    events_.push_back({{"event", name},
                       {"frame", frames_},
                       {"scaledSeconds", engine_->Clock().Time()},
                       {"realSeconds", engine_->Clock().UnscaledTime()}});
  });

  if (auto error = scenes.LoadBuildList()) return Fail(error->ToString()), false;
  if (auto error = scenes.LoadSceneNow(scenes.BuildList().front())) {
    return Fail(error->ToString()), false;
  }
  return true;
}

bool GameApp::OpenWindow() {
  // A headless run succeeds with window_ left null, and the rest of the class tests that pointer
  // to know whether there is anything to draw to.
  if (options_.headless) return true;
  WindowSettings saved = WindowSettings::Load(folders_.config);
  rc::WindowOptions window;
  window.title = "Roadcrew";
  window.offscreen = options_.offscreen;
  // Offscreen runs take their size from the options, so their pictures do not depend on how the
  // player last left the window. A saved width of 1600 counts only in an on-screen run that was
  // given no size.
  window.width = options_.offscreen || options_.sizeGiven ? options_.width : saved.width;
  window.height = options_.offscreen || options_.sizeGiven ? options_.height : saved.height;
  window.fullscreen = !options_.offscreen && saved.fullscreen;
  window.vsync = VsyncToggle::StoredVsync();
  if (!options_.offscreen) window.position = saved.position;
  auto opened = rc::Window::open(window);
  if (!opened) {
    Fail(opened.error());
    return false;
  }
  window_ = std::move(*opened);
  spdlog::info("Window {}x{} ({})", window_->drawableSize().x, window_->drawableSize().y,
               window_->driverDescription());
  return true;
}

bool GameApp::StartServices(const std::filesystem::path& contentRoot) {
  if (!OpenWindow()) return false;
  if (window_) {
    // Ahead of the interface and the renderer, so that it decides before they draw.
    pictureFrames_ =
        std::make_unique<PictureFrames>([this] { return !options_.offscreen || FrameKept(); },
                                        [this] { return !sceneOnlyPicture_; });
    // The first callback holds for every on-screen frame, but offscreen only for frames a picture
    // is taken from. The second turns false in a frame where a script asked for the world alone.
    engine_->AddService(pictureFrames_.get());
  }
  GameServicesOptions services;
  services.simulatedClock = SimulatedClock();
  services.window = window_.get();
  services.contentRoot = contentRoot;
  services.dataFolder = folders_.data;
  services.cacheFolder = folders_.cache;
  services.seed = options_.seed;
  services.mediationAds = options_.mediationAds;
  services.fallbackAds = options_.fallbackAds;
  services.analyticsEndpoint = options_.analyticsEndpoint;
  services.remoteConfig = options_.remoteConfig;
  // Quitting goes through the device rather than ending the program, so the current frame
  // completes and ShutDown() still saves and reports.
  services.onQuit = [this] { device_->Quit(); };
  PromoCache::SetFeed(options_.promoFeed);
  std::string error;
  services_ = GameServices::Start(*engine_, services, error);
  if (!services_) {
    Fail(error);
    return false;
  }
  // The services exist only now, while pictureFrames_ had to be added to the engine before them.
  // That is why it is connected in this second step.
  if (pictureFrames_) pictureFrames_->Drive(services_.get());
  return StartPlaythrough();
}

// --autopilot and --script: a scenario service that plays the game through the
// player's own inputs and ends the run when it has passed or failed.
bool GameApp::StartPlaythrough() {
  if (std::string refused = RefuseHeadlessPictures(); !refused.empty()) {
    Fail(refused);
    return false;
  }
  std::string error;
  playthrough_ = MakePlaythrough(
      options_.autopilot, options_.script, [this] { return log_.CountAtLeast("error"); }, error);
  // The error is tested before the pointer, because a null playthrough without an error is simply
  // a run that nobody scripted.
  if (!error.empty()) {
    Fail(error);
    return false;
  }
  if (!playthrough_) return true;
  playthrough_->SetScreenshotHook(
      [this](const std::string& file, bool sceneOnly) { return AskForPicture(file, sceneOnly); });
  playthrough_->onFinished = [this](const rc::ScenarioResult& result) {
    playthroughResult_ = {
        {"passed", result.passed},
        {"message", result.message},
        {"steps", result.stepsRun},
        {"simulatedSeconds", engine_->Clock().UnscaledTime()},
        {"wallSeconds",
         std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count()}};
    // A pass leaves exitCode_ as it is, while a failure sets it to 1. Both then ask the device to
    // quit, which ends the frame loop.
    if (result.passed) {
      outcome_ = "passed";
    } else {
      outcome_ = "failed";
      exitCode_ = 1;
      std::fprintf(stderr, "roadcrew: %s\n", result.message.c_str());
      if (options_.report) {
        std::fprintf(stderr, "roadcrew: the report is in %s\n", options_.report->c_str());
      }
    }
    device_->Quit();
  };
  engine_->AddService(playthrough_.get());
  return true;
}

// A headless run draws nothing, so a script that takes pictures is refused
// before it starts rather than passing with none of them written.
std::string GameApp::RefuseHeadlessPictures() const {
  // An empty string means no objection. Only the combination of --headless and a script can be
  // refused here.
  if (!options_.headless || !options_.script) return {};
  const rc::ScriptParse parsed = rc::LoadScript(options_.script->string());
  if (!parsed.script) return {};  // the playthrough reports the parse error itself
  const rc::ScriptStep* step = rc::FirstStepWith(*parsed.script, "screenshot");
  if (!step) return {};
  return parsed.script->source + ":" + std::to_string(step->line) + ": `" + step->text +
         "`: a --headless run draws no pictures; run the script with --offscreen";
}

std::string GameApp::AskForPicture(const std::string& fileName, bool sceneOnly) {
  if (!window_) return "this run draws no pictures (run with --offscreen or a window)";
  // The picture is only queued, since the frame is still being run. TakeScriptPictures() saves it
  // once the frame has been drawn.
  pendingPictures_.push_back(fileName);
  // A single request for the world alone decides for the whole frame, because every picture queued
  // in it comes from the same drawing.
  sceneOnlyPicture_ = sceneOnlyPicture_ || sceneOnly;
  return {};
}

// The pictures a script asked for during this frame, taken from the frame just drawn.
void GameApp::TakeScriptPictures() {
  std::vector<std::string> files;
  // The queue and the flag are cleared before saving, so the next frame starts with no requests.
  // If one file fails, the others are still tried and the run then stops.
  files.swap(pendingPictures_);
  sceneOnlyPicture_ = false;
  for (const std::string& file : files) {
    if (!TakeScreenshot(options_.scriptPictureDir / file)) device_->Quit();
  }
}

// Whether the run stops once `frames` frames have run (the clock as it stands).
bool GameApp::StopsAfter(int64_t frames) const {
  if (device_->QuitRequested()) return true;
  if (options_.frames && frames >= *options_.frames) return true;
  // Sixty steps of 1/60 can add up to slightly less than 1.0. The small allowance keeps --seconds
  // 1 from running a 61st frame because of rounding.
  if (options_.seconds && engine_->Clock().UnscaledTime() + 1e-9 >= *options_.seconds) return true;
  return false;
}

bool GameApp::ScreenshotDue() const {
  // nextScreenshotAt_ starts at 0, so the first picture comes from the first frame. An interval of
  // 0.5 then makes pictures due at 0.5, 1.0 and so on.
  return options_.screenshotEvery && engine_->Clock().UnscaledTime() + 1e-9 >= nextScreenshotAt_;
}

// Asked in the frame being run, after its updates: whether a picture is taken from it — one a
// script asked for, a --screenshot-every picture falling due, or the --screenshot of the
// frame that ends the run.
bool GameApp::FrameKept() const {
  if (!pendingPictures_.empty() || ScreenshotDue()) return true;
  // frames_ does not yet count the frame being run. Inside the tenth frame it is 9, so --frames 10
  // is recognised by asking about 9 + 1.
  return options_.screenshot && StopsAfter(frames_ + 1);
}

void GameApp::Pace() {
  if (options_.speed <= 0.0) return;
  const double simulated = engine_->Clock().UnscaledTime();
  // At speed 2, ten simulated seconds are due five real seconds after the start. Measuring from
  // the start rather than from the previous frame lets a slow frame be caught up, because sleeping
  // until a past moment returns at once. A speed of zero or less means no waiting.
  const auto due = wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(simulated / options_.speed));
  std::this_thread::sleep_until(due);
}

void GameApp::RunFrames() {
  // Real time is counted from here, so setup is not part of the pacing or of the reported wall
  // seconds.
  wallStart_ = std::chrono::steady_clock::now();
  auto last = wallStart_;
  while (!ShouldStop()) {
    double frameSeconds = kHeadlessFrameSeconds;
    if (!SimulatedClock()) {
      const auto now = std::chrono::steady_clock::now();
      frameSeconds = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    if (window_) {
      // The size is read again for each frame because the window can change, and it is passed on
      // before the frame runs so that the interface and the touch controls work with the same
      // width.
      const glm::ivec2 size = window_->drawableSize();
      services_->Ui().SetScreenSize(size);
      rc::MobileControls::SetScreenWidth(static_cast<float>(size.x));
      window_->setScreenSaver(device_->screen_sleep() != rc::ScreenSleep::kNever);
    }
    engine_->RunFrame(frameSeconds);
    ++frames_;
    AfterFrame();
    if (SimulatedClock()) Pace();
  }
  // The loop has ended and AfterFrame() left the last frame unpresented, so this saves that frame.
  if (options_.screenshot) TakeScreenshot(*options_.screenshot);
}

void GameApp::AfterFrame() {
  if (window_) HandleWindowKeys();
  LogFirstFrameShown();
  // Pictures come before Present() because they are read from the frame just drawn.
  TakeScriptPictures();
  if (ScreenshotDue()) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%04d.png", screenshotIndex_++);
    // The options must hold screenshotDir whenever they hold screenshotEvery. Numbering starts at
    // frame_0000.png.
    TakeScreenshot(*options_.screenshotDir / name);
    // The interval is added to the due time and not to the current clock, so a picture taken
    // slightly late does not push back the ones after it.
    nextScreenshotAt_ += *options_.screenshotEvery;
  }
  // The last frame stays unshown when a screenshot of it is still to be taken.
  if (window_ && !(options_.screenshot && ShouldStop())) services_->Render().Present();
}

void GameApp::LogFirstFrameShown() {
  // Checked after every frame until a swap has been recorded. The time printed is that of the swap
  // itself, so noticing it later does not lengthen it.
  if (firstFrameLogged_ || !services_->Render().Totals().firstSwap) return;
  firstFrameLogged_ = true;
  spdlog::info("First frame shown {:.0f} ms after launch",
               std::chrono::duration<double, std::milli>(*services_->Render().Totals().firstSwap -
                                                         launchedAt_)
                   .count());
}

bool GameApp::TakeScreenshot(const std::filesystem::path& file) {
  if (!window_) {
    spdlog::warn("No screenshot in a headless run: {}", file.string());
    // A headless run counts this as success, so a missing picture costs a warning and leaves the
    // exit code alone.
    return true;
  }
  std::error_code ec;
  // An error from creating the folder is not examined here, since saving into a missing folder
  // fails below and is reported there.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  if (!services_->Render().SaveScreenshot(file.string(), &error)) {
    Fail("cannot save the screenshot " + file.string() + ": " + error);
    return false;
  }
  spdlog::info("Screenshot {}", file.string());
  return true;
}

void GameApp::HandleWindowKeys() {
  if (!rc::Input::GetKeyDown(rc::Key::F11)) return;
  window_->toggleFullscreen();
  // The file is loaded again and only the fullscreen flag is changed, which keeps the saved
  // windowed size and position for the return from fullscreen.
  WindowSettings settings = WindowSettings::Load(folders_.config);
  settings.fullscreen = window_->fullscreen();
  settings.Save(folders_.config);
}

void GameApp::ShutDown() {
  // A run refused before the engine was made writes no report. Its message and exit code were
  // already set by Fail().
  if (!engine_) return;
  // Components hear of the quit before the checkpoint below, so what they store in response is
  // still included.
  engine_->GetWorld().SendApplicationQuit();
  // "running" means that neither Fail() nor a finished scenario has settled the outcome.
  if (outcome_ == "running") {
    if (playthrough_) {
      // The run stopped (a --seconds or --frames limit) before the scenario ended.
      outcome_ = "unfinished";
      exitCode_ = 1;
      std::fprintf(stderr, "roadcrew: the %s did not finish within the run\n",
                   options_.script ? "scenario" : "autopilot");
    } else {
      outcome_ = "ok";
    }
  }
  store_->Checkpoint();
  // This may change the outcome and the exit code, so it has to come before BuildReport() copies
  // them.
  ReportUnsaved();
  if (options_.report) {
    if (std::string error = WriteReport(*options_.report, BuildReport()); !error.empty()) {
      Fail(error);
    }
  }
  // Fullscreen and offscreen sizes are not saved, as they would replace the size the player chose
  // for the window.
  if (window_ && !window_->fullscreen() && !options_.offscreen) {
    WindowSettings settings = WindowSettings::Load(folders_.config);
    settings.width = window_->windowSize().x;
    settings.height = window_->windowSize().y;
    settings.position = window_->position();
    settings.Save(folders_.config);
  }
  // The engine goes first because it was handed plain pointers to the picture and playthrough
  // services. The window goes after the services, which were given a pointer to it, and Prefs is
  // unbound while the store still exists.
  engine_.reset();
  pictureFrames_.reset();
  playthrough_.reset();
  rc::StaticEvent::Observe(nullptr);
  services_.reset();
  window_.reset();
  rc::Prefs::Bind(nullptr);
  rc::Device::Bind(nullptr);
  ControlBindings::Unload();
}

// What the store could not write is lost when the program ends: the run says so in one line,
// its exit code and its report, and never passes as if everything was saved.
void GameApp::ReportUnsaved() {
  if (store_->UnwrittenCount() == 0) return;
  std::string keys;
  for (const std::string& key : store_->UnwrittenKeys()) keys += (keys.empty() ? "" : ", ") + key;
  // Without a recorded failure the message falls back to the one for a general input/output error.
  const std::string why = SaveKeeper::ToastFor(store_->failure() ? store_->failure()->problem
                                                                 : rc::StoreProblem::kIoError);
  std::fprintf(stderr, "roadcrew: %s; not on disk: %s\n", why.c_str(), keys.c_str());
  log_.LogQuietly("error", why + "; not on disk: " + keys);
  // Only a run that would have counted as good becomes "unsaved". A failed scenario with unwritten
  // keys stays "failed" with exit code 1, and code 3 appears only where the code was still 0.
  if (outcome_ == "passed" || outcome_ == "ok") outcome_ = "unsaved";
  if (exitCode_ == 0) exitCode_ = kUnsavedExitCode;
}

// Reads the engine and the store directly, so it must run before ShutDown() releases the engine.
// services_ may be null when setup stopped early, and the parts that depend on it are then left
// out.
nlohmann::json GameApp::BuildReport() const {
  nlohmann::json report;
  report["outcome"] = outcome_;
  report["exitCode"] = exitCode_;
  report["frames"] = frames_;
  report["simulatedSeconds"] = engine_->Clock().UnscaledTime();
  report["scaledSeconds"] = engine_->Clock().Time();
  report["wallSeconds"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  report["headless"] = options_.headless;
  if (services_) {
    const rc::RenderTotals& totals = services_->Render().Totals();
    // Both means are guarded against a run that drew no frames and give 0.0 instead of dividing by
    // zero.
    report["render"] = {
        {"frames", totals.frames},
        {"cpuMillisecondsMean",
         totals.frames ? totals.cpuMillisecondsSum / static_cast<double>(totals.frames) : 0.0},
        {"cpuMillisecondsMax", totals.cpuMillisecondsMax},
        {"drawCallsMean", totals.frames ? static_cast<double>(totals.drawCallsSum) /
                                              static_cast<double>(totals.frames)
                                        : 0.0},
        {"swapIntervals", totals.swapIntervals.count()},
        {"swapIntervalMillisecondsMedian", totals.swapIntervals.percentile(0.5)},
        {"swapIntervalMillisecondsP99", totals.swapIntervals.percentile(0.99)},
        {"swapIntervalMillisecondsMax", totals.swapIntervals.max()}};
    // On the monotonic clock every process shares, so whoever started the program can tell
    // how long it took to show something.
    if (totals.firstSwap) {
      report["render"]["firstFrameShownMonotonicSeconds"] =
          std::chrono::duration<double>(totals.firstSwap->time_since_epoch()).count();
    }
  }
  report["seed"] = options_.seed;
  report["memory"] = ProcessMemory();

  nlohmann::json loads = nlohmann::json::array();
  for (const auto& r : engine_->Scenes().Records()) {
    loads.push_back({{"scene", r.name},
                     {"ok", r.ok},
                     {"error", r.error},
                     {"requestedScaledSeconds", r.requestedScaled},
                     {"requestedRealSeconds", r.requestedUnscaled},
                     {"loadedScaledSeconds", r.completedScaled},
                     {"loadedRealSeconds", r.completedUnscaled},
                     {"buildMilliseconds", r.buildMilliseconds}});
  }
  report["sceneLoads"] = loads;
  report["events"] = events_;
  // Present only when a scenario reached its end. One cut off by a limit shows up as the outcome
  // "unfinished" instead.
  if (!playthroughResult_.is_null()) report["playthrough"] = playthroughResult_;

  nlohmann::json store = nlohmann::json::object();
  for (const auto& entry : store_->Entries()) {
    store[entry.key] = {{"type", std::string(rc::TypeName(entry.type()))},
                        {"value", StoreValueJson(entry.value)}};
  }
  report["store"] = store;
  report["unsavedKeys"] = store_->UnwrittenKeys();
  if (services_) {
    report["storeFrames"] = {{"millisecondsMax", services_->Saving().LongestFrameMilliseconds()},
                             {"overOneMillisecond", services_->Saving().FramesOverBudget()}};
  }

  nlohmann::json lines = nlohmann::json::array();
  for (const auto& line : log_.Lines())
    lines.push_back({{"level", line.level}, {"text", line.text}});
  report["log"] = lines;
  report["errorsLogged"] = log_.CountAtLeast("error");
  return report;
}

int GameApp::Run() {
  if (SetUp()) RunFrames();
  ShutDown();
  return exitCode_;
}

}  // namespace roadcrew
