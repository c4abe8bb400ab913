#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (through libepoxy),
// resizable, vsync on by default, with a fullscreen toggle and the drawable
// size in real pixels (HiDPI). Offscreen mode uses SDL's "offscreen" video
// driver (EGL on Mesa) so frames render with no display at all.

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/result.h"

struct SDL_Window;

namespace rc {

struct WindowOptions {
  std::string title = "Window";
  int width = 1280;  ///< pixels (window points on HiDPI screens)
  int height = 720;  ///< pixels
  /// The window's top-left corner on the desktop; none: centred. The size and place are
  /// brought onto the screens there are (window_placement.h), a fullscreen window's too, for
  /// when it leaves fullscreen.
  std::optional<glm::ivec2> position;
  bool fullscreen = false;
  bool vsync = true;
  bool offscreen = false;  ///< no display: SDL's offscreen driver, fixed size; open the
                           ///< window before anything else starts SDL video
};

class Window {
 public:
  /// Opens the window and its GL context and makes the context current.
  /// Fails with a message meant for the player (for example when the machine
  /// has no OpenGL 3.3).
  static LoadResult<std::unique_ptr<Window>> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The framebuffer size in pixels, which can exceed the window size on HiDPI screens.
  glm::ivec2 drawableSize() const;
  /// The window's size in screen coordinates (what the player resized it to).
  glm::ivec2 windowSize() const;
  /// The window's top-left corner on the desktop, in screen coordinates.
  glm::ivec2 position() const;
  /// Lets the desktop's screen saver and screen dimming run, or keeps the screen awake.
  void setScreenSaver(bool allowed);
  bool fullscreen() const { return fullscreen_; }
  /// Switches between a window and desktop fullscreen; false if SDL refused.
  bool setFullscreen(bool on);
  bool toggleFullscreen() { return setFullscreen(!fullscreen_); }
  /// Waits for the display's refresh on swap (adaptive when the driver has it); an offscreen
  /// window never waits.
  void setVsync(bool on);
  bool vsync() const { return vsync_; }
  bool offscreen() const { return offscreen_; }
  /// Shows the frame; read pixels before this.
  void swap();
  SDL_Window* handle() const { return window_; }
  /// Renderer and version of the GL driver, for the log.
  std::string driverDescription() const;

 private:
  Window(SDL_Window* window, void* context, bool offscreen, bool fullscreen);

  SDL_Window* window_;
  void* context_;  ///< SDL_GLContext
  bool offscreen_;
  bool fullscreen_;
  bool vsync_ = false;
};

}  // namespace rc
