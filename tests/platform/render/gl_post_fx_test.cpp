// The post-processing pass on real OpenGL: the glow that spills from a bright surface onto
// its dark surroundings, colour grading, the frame left as drawn with the pass off, and the
// server telling a software rasteriser from a GPU.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"
#include "platform/render/post_fx.h"

namespace rc {
namespace {

class PostFxGl : public RenderGl {
 protected:
  // A white lamp (unlit, so at full brightness) over a dark floor under a night sky.
  void buildLampOverDarkFloor() {
    Material floor;
    floor.baseColor = {0.08f, 0.08f, 0.09f, 1.0f};
    floor.specular = 0.0f;
    server_->createInstance(
        {server_->createMesh(makePlane(40, 40)), server_->createMaterial(floor)});
    Material lamp;
    lamp.lit = false;
    Instance box{server_->createMesh(makeBox(glm::vec3(1.0f))), server_->createMaterial(lamp)};
    box.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0));
    box.castShadows = false;
    server_->createInstance(box);
    server_->light().enabled = false;
    server_->ambient().intensity = 0.1f;
    server_->sky().zenith = server_->sky().horizon =
        server_->sky().ground = {0.02f, 0.02f, 0.03f, 1.0f};
    server_->sky().cloudCover = 0.0f;
    server_->sky().sunGlow = 0.0f;
    server_->sky().fogDensity = 0.0f;
    server_->setQuality(0);  // no multisampling: the pass has the scene target to itself
  }
};

TEST_F(PostFxGl, BloomSpillsLightFromABrightSurfaceOntoItsDarkSurroundings) {
  buildLampOverDarkFloor();
  addCamera();
  const glm::vec3 beside{0.8f, 0.05f, 0.6f};  // floor just right of the lamp
  const glm::vec3 far{-6.0f, 0.0f, -4.0f};
  const Image plain = renderFrame();
  PostFxParams& post = server_->postFx();
  post.enabled = true;
  post.profile = PostFxProfile{};
  post.profile.bloomThreshold = 0.6f;
  post.profile.bloomIntensity = 1.0f;
  post.profile.bloomRadius = 1.5f;
  const Image glowing = renderFrame();
  EXPECT_GT(luminance(at(glowing, beside)), luminance(at(plain, beside)) + 0.05f)
      << "light spills round the lamp";
  EXPECT_NEAR(luminance(at(glowing, far)), luminance(at(plain, far)), 0.02f)
      << "far from it the floor stays as drawn";
  std::string error;
  EXPECT_TRUE(writePng(glowing, outputPath("post_fx_bloom.png"), 1, &error)) << error;

  post.enabled = false;
  const Image off = renderFrame();
  EXPECT_EQ(off.pixels, plain.pixels) << "switched off, the frame is as drawn";
}

TEST_F(PostFxGl, GradingTakesTheColourOutAndDarkensTheCorners) {
  buildBoxOnPlane();
  addCamera();
  const glm::vec3 box{0.0f, 0.75f, 0.75f};  // the red box's front face
  const Image plain = renderFrame();
  PostFxParams& post = server_->postFx();
  post.enabled = true;
  post.profile = PostFxProfile{};
  post.profile.bloomIntensity = 0.0f;
  post.profile.saturation = 0.0f;
  post.profile.vignette = 1.0f;
  const Image graded = renderFrame();
  const Color red = at(plain, box), grey = at(graded, box);
  EXPECT_GT(red.r - red.g, 0.3f);
  EXPECT_LT(std::abs(grey.r - grey.g), 0.02f) << "no colour left";
  const Color cornerBefore = plain.get(2, kHeight - 3), cornerAfter = graded.get(2, kHeight - 3);
  EXPECT_LT(luminance(cornerAfter), luminance(cornerBefore) * 0.6f);
}

TEST_F(PostFxGl, TheServerKnowsADriverThatDrawsOnTheCpu) {
  const std::string driver = window_->driverDescription();
  const bool cpu = driver.find("llvmpipe") != std::string::npos ||
                   driver.find("softpipe") != std::string::npos ||
                   driver.find("SwiftShader") != std::string::npos;
  EXPECT_EQ(server_->softwareRasteriser(), cpu) << driver;
  EXPECT_FALSE(RenderServer::headless()->softwareRasteriser()) << "nothing is drawn headless";
}

}  // namespace
}  // namespace rc
