#include "platform/render/window.h"

#include <SDL.h>

#include <epoxy/gl.h>
#include <string_view>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/render/window_placement.h"

namespace rc {
namespace {

// `detail` is what the driver said, for whoever helps the player.
std::string needGl33(const std::string& detail) {
  // Serves two failures in open(): no context could be made, or the one made is too old or not
  // desktop OpenGL.
  return fmt::format(
      "This game needs OpenGL 3.3 or newer, and the graphics driver on this machine does not "
      "offer it ({}). Installing the graphics card's driver or a current Mesa (whose llvmpipe "
      "works without a graphics card) fixes this.",
      detail);
}

// Must run before SDL_CreateWindow, because SDL chooses the window's pixel format from these
// attributes.
void requestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // Multisampling is done in the renderer's own target so the quality level
  // can change it while running.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// The usable areas of the connected screens, the primary first, and the requested size and
// place brought onto them; a size that does not fit is logged.
WindowPlacement PlaceOnScreens(const WindowOptions& options) {
  std::vector<ScreenRect> screens;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect area;
    // A screen whose area cannot be read is left out, so the list may end up empty.
    if (SDL_GetDisplayUsableBounds(i, &area) == 0)
      screens.push_back({{area.x, area.y}, {area.w, area.h}});
  }
  const glm::ivec2 asked{options.width, options.height};
  const WindowPlacement placed = PlaceWindow(asked, options.position, screens);
  // For example, if 2560x1440 was asked for and 1920x1040 came back, both sizes are logged.
  if (placed.size != asked) {
    spdlog::info("window: {}x{} does not fit the screen; opened at {}x{}", asked.x, asked.y,
                 placed.size.x, placed.size.y);
  }
  return placed;
}

}  // namespace

LoadResult<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
  using Result = LoadResult<std::unique_ptr<Window>>;
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // SDL counts these starts, so each success needs one SDL_QuitSubSystem, here on a failure path
  // or in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return Result::failure(fmt::format("cannot start the video system: {}", SDL_GetError()));
  }
  // The hint only counts if video was not started before; say so rather than
  // quietly opening a window on a display.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (options.offscreen && (!driver || std::string_view(driver) != "offscreen")) {
    // Gives back only the count taken above; whoever started video earlier keeps it running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Result::failure(fmt::format(
        "cannot render offscreen: SDL's video already runs on the '{}' driver (open the window "
        "before anything else starts SDL video)",
        driver ? driver : "?"));
  }
  requestCoreContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Offscreen there is no screen to fit, so the requested size is taken as it is, with no
  // position.
  const WindowPlacement placed = options.offscreen
                                     ? WindowPlacement{{options.width, options.height}, {}}
                                     : PlaceOnScreens(options);
  // The single-value constructor puts SDL's centred marker in both x and y when no position was
  // chosen.
  const glm::ivec2 at = placed.position.value_or(glm::ivec2(SDL_WINDOWPOS_CENTERED));
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), at.x, at.y, placed.size.x, placed.size.y, flags);
  if (!window) {
    // Copied before the cleanup, as later SDL calls can replace the error text.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Result::failure(fmt::format("cannot open a window: {}", why));
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Result::failure(needGl33(why));
  }
  // Needs a current context, which SDL_GL_CreateContext has just provided. The result is ten times
  // the major version plus the minor, so 3.3 reads as 33.
  const int version = epoxy_gl_version();
  // The second test turns away OpenGL ES, whose version numbers are not comparable with desktop
  // ones.
  if (version < 33 || epoxy_is_desktop_gl() == 0) {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A found version of 21 is split into 2 and 1 and reported as 2.1.
    return Result::failure(
        needGl33(fmt::format("found version {}.{}", version / 10, version % 10)));
  }
  // From here the Window owns the context, the window and the video count, so no manual cleanup
  // follows.
  auto w = std::unique_ptr<Window>(
      new Window(window, context, options.offscreen, options.fullscreen && !options.offscreen));
  // Done before the log line so that it reports the vsync state actually reached, not the one
  // requested.
  w->setVsync(options.vsync);
  spdlog::info("window: {}x{} pixels, vsync {}, {}", w->drawableSize().x, w->drawableSize().y,
               w->vsync_ ? "on" : "off", w->driverDescription());
  return w;
}

Window::Window(SDL_Window* window, void* context, bool offscreen, bool fullscreen)
    : window_(window), context_(context), offscreen_(offscreen), fullscreen_(fullscreen) {}

Window::~Window() {
  // The context goes before its window, and both before video is shut down.
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Size in pixels, which can exceed windowSize() on a high-density display: a 1280x720 window at
// scale 2 has 2560x1440 pixels to draw.
glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::position() const {
  glm::ivec2 at{0};
  SDL_GetWindowPosition(window_, &at.x, &at.y);
  return at;
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::setScreenSaver(bool allowed) {
  if (allowed == (SDL_IsScreenSaverEnabled() == SDL_TRUE)) return;
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

bool Window::setFullscreen(bool on) {
  if (offscreen_) return false;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    spdlog::warn("window: cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
    return false;
  }
  // Reached only when SDL accepted the switch, so after a failure the old state stands.
  fullscreen_ = on;
  return true;
}

// Turning on tries interval -1 first and falls back to 1 if that is refused; turning off, or any
// request offscreen, sets 0.
void Window::setVsync(bool on) {
  // An offscreen window shows nothing, so it never waits for a display.
  on = on && !offscreen_;
  // Adaptive vsync (-1) tears rather than halving the frame rate on a late frame.
  if ((on && SDL_GL_SetSwapInterval(-1) == 0) || SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) {
    vsync_ = on;
    return;
  }
  spdlog::warn("window: cannot switch vsync {}: {}", on ? "on" : "off", SDL_GetError());
  // When no setting was accepted, the interval in force is read back; adaptive vsync reports -1
  // and so counts as on.
  vsync_ = SDL_GL_GetSwapInterval() != 0;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
}

std::string Window::driverDescription() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString can return null, and a null pointer must not reach the formatter as a string.
  return fmt::format("OpenGL {} on {}", version ? version : "?", renderer ? renderer : "?");
}

}  // namespace rc
