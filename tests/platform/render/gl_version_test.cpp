// A driver without OpenGL 3.3 must be reported in plain words, not crash.
// Mesa is told to offer only 3.2 before any GL is touched in this process.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/window.h"

namespace rc {
namespace {

// Mesa keeps a few allocations from the refused context; they are its own.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa.so\nleak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\n";
}

TEST(RenderGlVersion, MissingOpenGl33IsExplainedInPlainWords) {
  ::setenv("MESA_GL_VERSION_OVERRIDE", "3.2", 1);
  // Hold SDL's video and GL library for the whole test, so the driver is
  // still loaded when leaks are reported and they can be told apart.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
  WindowOptions options;
  options.offscreen = true;
  options.width = 64;
  options.height = 64;
  auto window = Window::open(options);
  ASSERT_FALSE(window);
  EXPECT_NE(window.error().find("This game needs OpenGL 3.3 or newer"), std::string::npos)
      << window.error();
}

}  // namespace
}  // namespace rc
