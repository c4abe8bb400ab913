#pragma once
// The gameplay scene drawn offscreen at the window's size on the machine's OpenGL driver, as
// the program draws it: the device, an offscreen window without vsync, the engine over the
// source tree's content and the game's own services, in a data folder of its own under the
// system's temporary folder. The caller owns the store (the level keys set); the session
// binds it and lets go of it when it ends.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_services.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/render/window.h"
#include "platform/store/store.h"

namespace bench {

class OffscreenGameplay {
 public:
  using WrapBackend =
      std::function<std::unique_ptr<rc::RenderBackend>(std::unique_ptr<rc::RenderBackend>)>;

  /// Starts the gameplay scene; Error() says why when it could not. `name` titles the window
  /// and names the data folder.
  OffscreenGameplay(rc::Store& store, const std::string& name, WrapBackend wrap = {});
  ~OffscreenGameplay();
  OffscreenGameplay(const OffscreenGameplay&) = delete;
  OffscreenGameplay& operator=(const OffscreenGameplay&) = delete;

  const std::string& Error() const { return error_; }
  /// One frame of the program: every update, then the render presented.
  void Frame();
  rc::Window& Window() { return *window_; }
  roadcrew::GameServices& Services() { return *services_; }

 private:
  std::string error_;
  std::unique_ptr<rc::Device> device_;
  std::unique_ptr<rc::Window> window_;
  std::filesystem::path data_;
  std::unique_ptr<rc::Engine> engine_;
  std::unique_ptr<roadcrew::GameServices> services_;
};

}  // namespace bench
