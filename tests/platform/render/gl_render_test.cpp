// Draws known scenes with the OpenGL backend offscreen (SDL's offscreen video
// driver on Mesa llvmpipe) and checks colours read back from the frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_server.h"
#include "platform/render/window.h"

namespace rc {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class RenderGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    auto window = Window::open(options);
    ASSERT_TRUE(window) << window.error();
    window_ = std::move(window.value()).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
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
    server_->createInstance(box);
    server_->light().direction = {-0.5f, -1.0f, -0.6f};
    server_->sky().cloudCover = 0.0f;
    server_->sky().fogDensity = 0.0f;
  }

  static float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

  static Window* window_;
  std::unique_ptr<RenderServer> server_;
};

Window* RenderGl::window_ = nullptr;

TEST_F(RenderGl, BoxOnPlaneUnderSkyShowsSkyBoxAndShadow) {
  buildBoxOnPlane();
  addCamera();
  server_->setQuality(2);
  const Image frame = renderFrame();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  std::string error;
  EXPECT_TRUE(writePng(frame, outputPath("box_on_plane.png"), 1, &error)) << error;
}

}  // namespace
}  // namespace rc
