#pragma once
// Shared by the OpenGL tests: one offscreen window (SDL's offscreen video
// driver, Mesa llvmpipe) for the whole suite, a fresh render server per
// test, and helpers to find world points in the frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_server.h"
#include "platform/render/window.h"

namespace rc {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 360;

class RenderGl : public ::testing::Test {
 protected:
  // The window is opened once for every suite of the program and kept to the
  // end, so the GL driver stays loaded and leak reports can name its frames.
  static void SetUpTestSuite() {
    if (window_) return;
    WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    auto window = Window::open(options);
    ASSERT_TRUE(window) << window.error();
    window_ = std::move(window.value()).release();
  }

  void SetUp() override {
    ASSERT_NE(window_, nullptr);
    auto backend = makeGlBackend();
    ASSERT_TRUE(backend) << backend.error();
    server_ = std::make_unique<RenderServer>(std::move(backend.value()));
  }

  static std::string outputPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(RC_BINARY_DIR) / "render_test_output";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }

  Image renderFrame() {
    server_->render(window_->drawableSize());
    Image image = server_->readPixels();
    window_->swap();
    return image;
  }

  // A camera 6 m back and 4 m up, looking at the origin.
  CameraId addCamera() {
    Camera c;
    c.view = glm::lookAt(glm::vec3(0, 4, 8), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0));
    c.fieldOfViewDegrees = 50.0f;
    return server_->createCamera(c);
  }

  // The test scene: a red box standing on a grey plane under the sun.
  void buildBoxOnPlane() {
    Material ground;
    ground.baseColor = {0.6f, 0.6f, 0.6f, 1.0f};
    ground.specular = 0.0f;
    Material red;
    red.baseColor = {0.85f, 0.1f, 0.1f, 1.0f};
    red.specular = 0.0f;
    server_->createInstance(
        {server_->createMesh(makePlane(40, 40)), server_->createMaterial(ground)});
    Instance box{server_->createMesh(makeBox(glm::vec3(1.5f))), server_->createMaterial(red)};
    box.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.75f, 0));
    box_ = server_->createInstance(box);
    server_->light().direction = {-0.5f, -1.0f, -0.6f};
    server_->sky().cloudCover = 0.0f;
    server_->sky().fogDensity = 0.0f;
  }

  static float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

  // Pixel (from the top-left) where the camera of addCamera() sees a world point.
  static glm::ivec2 pixelOf(glm::vec3 world) {
    const glm::mat4 view =
        glm::lookAt(glm::vec3(0, 4, 8), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0));
    const glm::mat4 proj =
        glm::perspective(glm::radians(50.0f), float(kWidth) / kHeight, 0.1f, 600.0f);
    const glm::vec4 c = proj * view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(c) / c.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
            static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
  }

  // Average colour of the 3x3 pixels around a world point, to ride out edges.
  static Color at(const Image& frame, glm::vec3 world) {
    const glm::ivec2 p = pixelOf(world);
    Color sum{0.0f};
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) sum += frame.get(p.x + dx, p.y + dy);
    }
    return sum / 9.0f;
  }

  // A ground point well inside the shadow of the box's top face, which the
  // camera sees past the box's left side.
  glm::vec3 shadowPoint() const {
    const glm::vec3 dir = glm::normalize(server_->light().direction);
    const glm::vec3 corner{-0.4f, 1.5f, -0.4f};
    return corner + dir * (corner.y / -dir.y);
  }

  static inline Window* window_ = nullptr;
  std::unique_ptr<RenderServer> server_;
  InstanceId box_;  ///< the red box of buildBoxOnPlane()
};

}  // namespace rc
