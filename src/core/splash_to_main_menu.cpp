/*
 * Chooses the first scene after boot and prepares for it. Start takes the flow from the launch
 * settings or the component's field, and either flow method records its choice, shows its panel
 * and starts the shared loading coroutine. The post-processing decision is made while that
 * coroutine waits, so it is ready before the next scene loads.
 */
#include "core/splash_to_main_menu.h"

#include <spdlog/spdlog.h>

#include "core/launch_settings.h"
#include "core/post_fx_setting.h"
#include "core/static_variables.h"
#include "platform/device/device.h"
#include "platform/render/render_server.h"
#include "platform/render/render_service.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"

namespace roadcrew {

namespace {
constexpr double kSplashSeconds = 5.0;
}  // namespace

// Returns the stored function by reference so that start-up code can assign it. Being a local
// static, it is constructed on first use, whatever the order of initialisation.
std::function<void()>& SplashToMainMenu::AppOpenAdRequest() {
  static std::function<void()> request;
  return request;
}

void SplashToMainMenu::Start() {
  // A flow given at launch wins over the one set on the component.
  const GameFlow flow = LaunchSettings::Get().flow.value_or(gameFlow);
  if (flow == GameFlow::MainMenuFlow) {
    MainMenuFlow();
  } else if (flow == GameFlow::DirectGame) {
    DirectGameplay();
  }
  QualityCheck();
}

void SplashToMainMenu::DirectGameplay() {
  rc::Prefs::SetInt(StaticVariables::directGameplay, 1);
  if (loadingToGameplay) loadingToGameplay->SetActive(true);
  StartCoroutine(LoadAsynchronously("Gameplay"));
}

void SplashToMainMenu::MainMenuFlow() {
  // Written even for the menu, because the preference persists and a 1 from an earlier direct
  // start would otherwise remain.
  rc::Prefs::SetInt(StaticVariables::directGameplay, 0);
  if (loadingToMainMenu) loadingToMainMenu->SetActive(true);
  StartCoroutine(LoadAsynchronously("MainMenu"));
}

void SplashToMainMenu::QualityCheck() {
  DecidePostFx();
}

void SplashToMainMenu::DecidePostFx() {
  rc::RenderService* render = rc::RenderService::Current();
  // With no render service the renderer counts as not being a software one, leaving the setting
  // and the memory to decide.
  const bool software = render && render->Server().softwareRasteriser();
  const PostFxMode mode = PostFxSetting::Current();
  const int memoryMb = rc::Device::Current().SystemMemoryMb();
  postFxActive = PostFxSetting::Decide(mode, memoryMb, software);
  spdlog::info("Post-processing {} (setting {}, {} MB, {})", postFxActive ? "on" : "off",
               PostFxSetting::Name(mode), memoryMb,
               software ? "a software rasteriser" : "no software rasteriser");
}

// The name is taken by value: the coroutine resumes long after its caller has returned, so a
// reference could dangle.
rc::Sequence SplashToMainMenu::LoadAsynchronously(std::string sceneName) {
  // Clears a pause or slow motion left over from before, so the next scene does not start with it.
  rc::Time::SetTimeScale(1.0f);
  co_await rc::Seconds(kSplashSeconds);
  if (const auto& request = AppOpenAdRequest()) request();
  rc::LoadSceneAsync(sceneName);
}

void SplashToMainMenu::Describe(rc::TypeBuilder<SplashToMainMenu>& t) {
  t.Field("loadingToMainMenu", &SplashToMainMenu::loadingToMainMenu)
      .Field("loadingToGameplay", &SplashToMainMenu::loadingToGameplay)
      .Field("gameFlow", &SplashToMainMenu::gameFlow)
      .Operation("DirectGameplay", &SplashToMainMenu::DirectGameplay)
      .Operation("MainMenuFlow", &SplashToMainMenu::MainMenuFlow)
      .Operation("QualityCheck", &SplashToMainMenu::QualityCheck);
}
RC_REGISTER_COMPONENT(SplashToMainMenu)

}  // namespace roadcrew
