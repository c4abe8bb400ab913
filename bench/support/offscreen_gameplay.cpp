/*
 * Brings up the engine, window and services for one gameplay session and steps it by a fixed 1/60
 * s a frame. The constructor binds the global store and device and seeds the random generator
 * before the engine exists; the destructor takes everything down in a set order. A constructor
 * that fails returns early with error_ set and may leave engine_ or services_ null, so Frame needs
 * an empty Error() first.
 */
#include "offscreen_gameplay.h"

#include <unistd.h>

#include "platform/engine/random.h"
#include "platform/render/render_service.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_service.h"

namespace bench {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

OffscreenGameplay::OffscreenGameplay(rc::Store& store, const std::string& name, WrapBackend wrap) {
  rc::Prefs::Bind(&store);
  device_ = std::make_unique<rc::Device>();
  rc::Device::Bind(device_.get());
  rc::Random::Seed(1);

  rc::WindowOptions windowOptions;
  windowOptions.title = "Roadcrew " + name;
  windowOptions.offscreen = true;
  windowOptions.vsync = false;
  auto window = rc::Window::open(windowOptions);
  if (!window) {
    error_ = window.error();
    return;
  }
  window_ = std::move(*window);
  const std::filesystem::path content = std::filesystem::path(RC_SOURCE_DIR) / "content";
  data_ =
      std::filesystem::temp_directory_path() / ("rc-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data_);
  engine_ = std::make_unique<rc::Engine>(content);
  roadcrew::GameServicesOptions options;
  options.window = window_.get();
  options.contentRoot = content;
  options.dataFolder = data_;
  options.cacheFolder = data_ / "cache";
  options.wrapRenderBackend = std::move(wrap);
  services_ = roadcrew::GameServices::Start(*engine_, options, error_);
  // Both scene calls yield a true value on failure, and a null services_ skips them.
  if (!services_ || engine_->Scenes().LoadBuildList() ||
      engine_->Scenes().LoadSceneNow("Gameplay")) {
    error_ = "cannot start the gameplay scene: " + error_;
    return;
  }
  services_->Ui().SetScreenSize(window_->drawableSize());
}

OffscreenGameplay::~OffscreenGameplay() {
  engine_.reset();  // the world goes first, while its services still exist
  services_.reset();
  // data_ is still empty when the window failed to open.
  if (!data_.empty()) std::filesystem::remove_all(data_);
  rc::Prefs::Bind(nullptr);
  rc::Device::Bind(nullptr);
}

void OffscreenGameplay::Frame() {
  engine_->RunFrame(kFrame);
  services_->Render().Present();
}

}  // namespace bench
