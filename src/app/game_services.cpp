/*
 * Builds the services of one run in a fixed order, adds them to the engine and hooks the game's
 * static entry points up to them. Start runs the private steps in turn, and later steps read what
 * earlier ones made: analytics takes the network's HTTP client, and the interface takes the
 * renderer's server and the input state. A step that can fail returns false with the error filled
 * in, and Start then returns null. The destructor clears the hooks, takes the services out of the
 * engine and destroys them, users before what they use.
 */
#include "app/game_services.h"

#include "ads/admob_qn.h"
#include "ads/ads_manager.h"
#include "analytics/analytics_link.h"
#include "analytics/net_link.h"
#include "core/save_keeper.h"
#include "hud/quality_choice.h"
#include "hud/settings_manager.h"
#include "hud/vsync_toggle.h"
#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/engine.h"
#include "platform/input/input_service.h"
#include "platform/net/net_service.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_service.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_service.h"
#include "promo/cross_promo.h"

namespace roadcrew {

namespace {

bool IsAddress(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

}  // namespace

std::unique_ptr<GameServices> GameServices::Start(rc::Engine& engine,
                                                  const GameServicesOptions& options,
                                                  std::string& error) {
  // The constructor is private, so std::make_unique cannot call it. From here on an early return
  // destroys the half-built object, and the destructor has to cope with members still null.
  std::unique_ptr<GameServices> s(new GameServices());
  s->save_ = std::make_unique<SaveKeeper>(rc::Prefs::Current(), engine);
  // The engine gets a plain pointer; this object keeps ownership, so each service has to leave the
  // engine before it is destroyed.
  engine.AddService(s->save_.get());
  // The renderer is made early because the interface needs it, but it joins the engine only in
  // StartInterface, which gives it the last place in the frame.
  if (!s->StartRenderer(options, error)) return nullptr;
  s->StartInputAndPhysics(engine, options);
  if (!s->StartAudio(engine, options, error)) return nullptr;
  s->StartNetAndAnalytics(engine, options);
  if (!s->StartAds(engine, options, error)) return nullptr;
  PromoCache::SetFolder(options.cacheFolder);
  s->StartInterface(engine, options);
  return s;
}

bool GameServices::StartRenderer(const GameServicesOptions& options, std::string& error) {
  if (!options.window) {
    render_ = rc::RenderService::CreateHeadless();
  } else {
    auto render = rc::RenderService::CreateForWindow(*options.window, options.wrapRenderBackend);
    if (!render) {
      error = render.error();
      return false;
    }
    render_ = std::move(*render);
  }
  // Nothing is seen without a window: the renderer skips planning what would be drawn.
  render_->SetDrawing(options.window != nullptr);
  return true;
}

void GameServices::StartInputAndPhysics(rc::Engine& engine, const GameServicesOptions& options) {
  input_ = std::make_unique<rc::InputService>(options.simulatedClock);
  input_->onQuit = options.onQuit;
  engine.AddService(input_.get());
  physics_ = std::make_unique<rc::PhysicsService>(engine);
  engine.AddService(physics_.get());
  physics2d_ = std::make_unique<rc::Physics2DService>(engine);
  engine.AddService(physics2d_.get());
}

bool GameServices::StartAudio(rc::Engine& engine, const GameServicesOptions& options,
                              std::string& error) {
  auto audio =
      rc::AudioService::Open(engine.Clock(), options.contentRoot / "audio", options.simulatedClock);
  if (!audio) {
    error = audio.error();
    return false;
  }
  audio_ = std::move(*audio);
  engine.AddService(audio_.get());
  return true;
}

void GameServices::StartNetAndAnalytics(rc::Engine& engine, const GameServicesOptions& options) {
  net_ = std::make_unique<rc::NetService>();
  engine.AddService(net_.get());
  // The link holds a plain pointer until the destructor binds null again.
  NetLink::Bind(net_.get());

  rc::AnalyticsSettings analytics;
  analytics.upload.endpoint = options.analyticsEndpoint;
  // An address fills the URL, other text the file path, and empty text leaves both unset.
  if (IsAddress(options.remoteConfig)) {
    analytics.remote_config.url = options.remoteConfig;
  } else if (!options.remoteConfig.empty()) {
    analytics.remote_config.file = options.remoteConfig;
    analytics.remote_config.wait_for_file = options.simulatedClock;
  }
  // Analytics is handed a pointer into net_, so the network has to be created first and destroyed
  // later.
  analytics_ = std::make_unique<rc::AnalyticsService>(options.dataFolder, analytics, &net_->Http());
  engine.AddService(analytics_.get());
  AnalyticsLink::Bind(analytics_.get());
}

bool GameServices::StartAds(rc::Engine& engine, const GameServicesOptions& options,
                            std::string& error) {
  ads_ = std::make_unique<rc::AdService>(engine.Clock());
  const std::pair<const char*, const std::string*> networks[] = {
      {AdsManager::kMediationNetwork, &options.mediationAds},
      {AdMob_Qn::kFallbackNetwork, &options.fallbackAds}};
  for (const auto& [network, script] : networks) {
    rc::AdNetworkSettings settings;
    // The run's seed goes in before the script is parsed, so a seed named by the script replaces
    // it.
    settings.seed = options.seed;
    if (!rc::AdNetworkSettings::Parse(*script, settings, error)) {
      error = std::string(network) + " ads: " + error;
      return false;
    }
    ads_->Configure(network, settings);
  }
  engine.AddService(ads_.get());
  return true;
}

// The interface lays out before the renderer draws what it laid out, so the renderer is
// the last service of the frame.
void GameServices::StartInterface(rc::Engine& engine, const GameServicesOptions& options) {
  ui_ = std::make_unique<rc::UiService>(render_->Server(), input_->State());
  ui_->SetDrawing(options.window != nullptr);
  engine.AddService(ui_.get());
  engine.AddService(render_.get());
  rc::RenderService* render = render_.get();
  // The hook captures the renderer's plain pointer, which stays valid only until the destructor
  // clears the hook.
  SettingsManager::applyQuality = [render](int level) { render->SetQuality(level); };
  if (rc::Window* window = options.window) {
    VsyncToggle::applyVsync = [window](bool on) { window->setVsync(on); };
  }
  // True only for a run with a window on the real clock.
  QualityChoice::measureFrames = options.window && !options.simulatedClock;
}

GameServices::~GameServices() {
  // The hooks go first, since they point at objects destroyed below.
  SettingsManager::applyQuality = nullptr;
  VsyncToggle::applyVsync = nullptr;
  QualityChoice::measureFrames = false;
  AnalyticsLink::Bind(nullptr);
  NetLink::Bind(nullptr);
  if (rc::Engine* engine = rc::Engine::Current()) {
    for (rc::EngineService* service : {static_cast<rc::EngineService*>(ui_.get()),
                                       static_cast<rc::EngineService*>(render_.get()),
                                       static_cast<rc::EngineService*>(ads_.get()),
                                       static_cast<rc::EngineService*>(analytics_.get()),
                                       static_cast<rc::EngineService*>(net_.get()),
                                       static_cast<rc::EngineService*>(audio_.get()),
                                       static_cast<rc::EngineService*>(physics2d_.get()),
                                       static_cast<rc::EngineService*>(physics_.get()),
                                       static_cast<rc::EngineService*>(input_.get()),
                                       static_cast<rc::EngineService*>(save_.get())}) {
      // Members are null here when Start gave up before creating them.
      if (service) engine->RemoveService(service);
    }
  }
  // The interface was built on the renderer and input, and analytics on the network, so each goes
  // before what it uses. This is also the reverse of the members' declaration order.
  ui_.reset();
  ads_.reset();
  analytics_.reset();
  net_.reset();
  audio_.reset();
  physics2d_.reset();
  physics_.reset();
  input_.reset();
  render_.reset();
  save_.reset();
}

}  // namespace roadcrew
