/*
 * Builds the platform services a game run needs, adds each to the engine and connects the static
 * links through which game code reaches some of them. Creation follows dependency: the renderer
 * and input come before the interface, and the network before analytics. The GameServices object
 * owns them all, while the engine and the links hold plain pointers. The destructor therefore cuts
 * those pointers before it frees anything.
 */
#include "core/game_services.h"

#include "ads/admob_qn.h"
#include "ads/ads_manager.h"
#include "promo/cross_promo.h"
#include "analytics/analytics_link.h"
#include "analytics/net_link.h"
#include "core/settings_manager.h"
#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/engine.h"
#include "platform/input/input_service.h"
#include "platform/net/net_service.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_service.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_service.h"

namespace roadcrew {

namespace {

// A match at position 0 is a prefix test. It is case-sensitive, so a scheme in capitals is taken
// for a file path.
bool IsAddress(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

}  // namespace

// On failure the result is null and `error` holds the reason. Returning early destroys `s`, whose
// destructor takes the services added so far back out of the engine.
std::unique_ptr<GameServices> GameServices::Start(rc::Engine& engine,
                                                  const GameServicesOptions& options,
                                                  std::string& error) {
  std::unique_ptr<GameServices> s(new GameServices());
  if (options.window) {
    auto render = rc::RenderService::CreateForWindow(*options.window);
    if (!render) {
      error = render.error();
      return nullptr;
    }
    s->render_ = std::move(*render);
  } else {
    // A render service exists even without a window, because the interface below is built on its
    // server.
    s->render_ = rc::RenderService::CreateHeadless();
  }
  // Nothing is seen without a window: the interface and the renderer skip
  // building what would be drawn.
  const bool drawing = options.window != nullptr;
  s->render_->SetDrawing(drawing);

  s->input_ = std::make_unique<rc::InputService>(options.simulatedClock);
  s->input_->onQuit = options.onQuit;
  engine.AddService(s->input_.get());

  s->physics_ = std::make_unique<rc::PhysicsService>(engine);
  engine.AddService(s->physics_.get());
  s->physics2d_ = std::make_unique<rc::Physics2DService>(engine);
  engine.AddService(s->physics2d_.get());

  auto audio = rc::AudioService::Open(engine.Clock(), options.contentRoot / "audio",
                                      options.simulatedClock);
  if (!audio) {
    error = audio.error();
    return nullptr;
  }
  s->audio_ = std::move(*audio);
  engine.AddService(s->audio_.get());

  s->net_ = std::make_unique<rc::NetService>();
  engine.AddService(s->net_.get());
  NetLink::Bind(s->net_.get());

  rc::AnalyticsSettings analytics;
  analytics.upload.endpoint = options.analyticsEndpoint;
  if (IsAddress(options.remoteConfig)) {
    analytics.remote_config.url = options.remoteConfig;
  } else if (!options.remoteConfig.empty()) {
    analytics.remote_config.file = options.remoteConfig;
  }
  // Analytics keeps to the network service's HTTP object, so the network must be created first and
  // freed later.
  s->analytics_ = std::make_unique<rc::AnalyticsService>(options.dataFolder, analytics,
                                                         &s->net_->Http());
  engine.AddService(s->analytics_.get());
  AnalyticsLink::Bind(s->analytics_.get());

  s->ads_ = std::make_unique<rc::AdService>(engine.Clock());
  const std::pair<const char*, const std::string*> networks[] = {
      {AdsManager::kMediationNetwork, &options.mediationAds},
      {AdMob_Qn::kFallbackNetwork, &options.fallbackAds}};
  for (const auto& [network, script] : networks) {
    rc::AdNetworkSettings settings;
    settings.seed = options.seed;
    if (!rc::AdNetworkSettings::Parse(*script, settings, error)) {
      // Parse has left its reason in `error`; the network's name goes in front to tell which of
      // the two scripts failed.
      error = std::string(network) + " ads: " + error;
      return nullptr;
    }
    s->ads_->Configure(network, settings);
  }
  engine.AddService(s->ads_.get());
  PromoCache::SetFolder(options.cacheFolder);

  s->ui_ = std::make_unique<rc::UiService>(s->render_->Server(), s->input_->State());
  s->ui_->SetDrawing(drawing);
  engine.AddService(s->ui_.get());
  engine.AddService(s->render_.get());
  // The callback captures the bare renderer pointer and not `s`, which is handed to the caller;
  // the destructor clears the callback before the renderer goes.
  rc::RenderService* render = s->render_.get();
  SettingsManager::applyQuality = [render](int level) { render->SetQuality(level); };
  return s;
}

GameServices::~GameServices() {
  SettingsManager::applyQuality = nullptr;
  AnalyticsLink::Bind(nullptr);
  NetLink::Bind(nullptr);
  // The engine may already be gone, and then there is nothing to withdraw from. All services leave
  // the engine before the first is freed, so it never holds a dangling one. After a failed Start
  // some pointers are null and are skipped.
  if (rc::Engine* engine = rc::Engine::Current()) {
    for (rc::EngineService* service :
         {static_cast<rc::EngineService*>(ui_.get()), static_cast<rc::EngineService*>(render_.get()),
          static_cast<rc::EngineService*>(ads_.get()), static_cast<rc::EngineService*>(analytics_.get()),
          static_cast<rc::EngineService*>(net_.get()), static_cast<rc::EngineService*>(audio_.get()),
          static_cast<rc::EngineService*>(physics2d_.get()),
          static_cast<rc::EngineService*>(physics_.get()), static_cast<rc::EngineService*>(input_.get())}) {
      if (service) engine->RemoveService(service);
    }
  }
  // The order matters: the interface goes before the input and renderer it was built on, and
  // analytics before the network. The renderer, created first, is freed last.
  ui_.reset();
  ads_.reset();
  analytics_.reset();
  net_.reset();
  audio_.reset();
  physics2d_.reset();
  physics_.reset();
  input_.reset();
  render_.reset();
}

}  // namespace roadcrew
