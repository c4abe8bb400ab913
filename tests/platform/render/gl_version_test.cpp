// A driver without OpenGL 3.3 must be reported in plain words, not crash.
// Mesa is told to offer only 3.2 before any GL is touched in this process.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/window.h"

namespace rc {
namespace {

TEST(RenderGlVersion, MissingOpenGl33IsExplainedInPlainWords) {
  ::setenv("MESA_GL_VERSION_OVERRIDE", "3.2", 1);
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
