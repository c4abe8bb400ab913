// The render components through real OpenGL (Mesa llvmpipe, offscreen): the
// left-handed world seen through the mirrored view shows each face where a
// player expects it, and a small scene from content renders like a game.

#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/render/render_components.h"
#include "platform/render/render_server.h"
#include "platform/render/window.h"

// The GL driver (Mesa's llvmpipe) leaves some of its own allocations behind at
// exit, now and then; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\n";
}

namespace rc::test {
namespace {

using Camera = rc::Camera;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class ComponentGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (window_) return;
    WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    auto window = Window::open(options);
    ASSERT_TRUE(window) << window.error();
    window_ = std::move(window.value()).release();  // kept to the end: see gl_fixture.h
  }

  void SetUp() override {
    ASSERT_NE(window_, nullptr);
    engine_ = std::make_unique<Engine>(std::filesystem::path(RC_SOURCE_DIR) / "content");
    Scene& scene = engine_->GetWorld().CreateScene("Test", -1);
    engine_->GetWorld().SetActiveScene(scene);
    auto render = RenderService::CreateForWindow(*window_);
    ASSERT_TRUE(render) << render.error();
    render_ = std::move(render.value());
    engine_->AddService(render_.get());
  }

  void TearDown() override {
    engine_.reset();
    render_.reset();
  }

  static std::string outputPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(RC_BINARY_DIR) / "render_test_output";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }

  /// Runs one frame and returns it, read before it is shown.
  Image Frame() {
    engine_->RunFrame(1.0 / 60.0);
    Image image = render_->Server().readPixels();
    render_->Present();
    return image;
  }

  // A one-sided square facing along `normal`: seen from behind, it is culled.
  GameObject* Plate(const std::string& name, glm::vec3 normal, glm::vec4 color) {
    GameObject* go = engine_->GetWorld().CreateGameObject(name);
    go->transform().SetPosition(normal);
    // Turns the plane's +y onto `normal` (half a turn about x for -y).
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), normal);
    go->transform().SetRotation(
        glm::length(axis) > 0.5f ? glm::angleAxis(glm::half_pi<float>(), axis)
        : normal.y > 0.0f        ? glm::quat(1, 0, 0, 0)
                                 : glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0)));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh("plane");
    r->SetSize({2, 0, 2});
    r->material().Set({.color = color, .unlit = true});
    return go;
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<RenderService> render_;
  static inline Window* window_ = nullptr;
};

// Average colour of the 5x5 pixels around a screen point (pixels from the bottom-left).
glm::vec4 ColourAt(const Image& frame, glm::vec3 screen) {
  const int x = static_cast<int>(screen.x), y = frame.height - 1 - static_cast<int>(screen.y);
  glm::vec4 sum{0.0f};
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) sum += frame.get(x + dx, y + dy);
  }
  return sum / 25.0f;
}

struct Face {
  const char* name;
  glm::vec3 normal;
  glm::vec4 color;
};

constexpr Face kFaces[] = {
    {"+x", {1, 0, 0}, {1, 0, 0, 1}}, {"-x", {-1, 0, 0}, {0, 1, 0, 1}},
    {"+y", {0, 1, 0}, {0, 0, 1, 1}}, {"-y", {0, -1, 0}, {1, 1, 0, 1}},
    {"+z", {0, 0, 1}, {1, 0, 1, 1}}, {"-z", {0, 0, -1}, {0, 1, 1, 1}},
};

glm::vec4 FaceColour(const char* name) {
  for (const Face& f : kFaces) {
    if (std::string(f.name) == name) return f.color;
  }
  return {};
}

// A 2 m cube of six one-sided squares, one colour per face, seen from four
// places. Each case names the faces that must show on the left, on the right
// and at the top of the cube's image; a mirrored picture shows them swapped,
// and a wrong front-face winding culls the near faces and shows the backs of
// the far ones there instead.
TEST_F(ComponentGl, FacesShowWhereThePlayerExpectsThem) {
  for (const Face& f : kFaces) Plate(f.name, f.normal, f.color);
  GameObject* eye = engine_->GetWorld().CreateGameObject("Eye");
  auto* camera = eye->AddComponent<Camera>();
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
  camera->fieldOfView = 40;

  struct Case {
    const char* label;
    glm::vec3 position;
    const char* left;
    const char* right;
    const char* top;
  };
  const Case cases[] = {
      // Behind the cube (looking along +z), up and to the right: the -z face
      // in front, the +x face on the right of the screen, the top above.
      {"from -z", {3.5f, 3.5f, -7.0f}, "-z", "+x", "+y"},
      // From +x looking back along -x: +z is to the right of the screen.
      {"from +x", {7.0f, 3.5f, -3.5f}, "-z", "+x", "+y"},
      {"from +x, front", {7.0f, 3.5f, 3.5f}, "+x", "+z", "+y"},
      // From above and behind: the top fills the middle, -z below it, +x right.
      {"from above", {2.5f, 8.0f, -4.0f}, "-z", "+x", "+y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    eye->transform().SetPosition(c.position);
    eye->transform().LookAt(glm::vec3(0.0f));
    const Image frame = Frame();
    ASSERT_FALSE(frame.empty());
    writePng(frame, outputPath(std::string("faces ") + c.label + ".png"), 1, nullptr);
    auto screenOf = [&](const char* face) {
      for (const Face& f : kFaces) {
        if (std::string(f.name) == face) return camera->WorldToScreenPoint(f.normal * 1.0f);
      }
      return glm::vec3(0.0f);
    };
    const glm::vec3 left = screenOf(c.left), right = screenOf(c.right), top = screenOf(c.top);
    EXPECT_LT(left.x, right.x) << c.left << " must be left of " << c.right;
    for (const auto& [face, where] : {std::pair{c.left, left}, {c.right, right}, {c.top, top}}) {
      const glm::vec4 seen = ColourAt(frame, where);
      const glm::vec4 want = FaceColour(face);
      EXPECT_LT(glm::length(glm::vec3(seen - want)), 0.25f)
          << "face " << face << " at (" << where.x << ", " << where.y << ") shows " << seen.r << " "
          << seen.g << " " << seen.b;
    }
  }
}

// Text and a solid box: the text reads left to right for a camera looking
// along +z, so its first letter is on the left.
TEST_F(ComponentGl, TextReadsLeftToRightLookingAlongZ) {
  GameObject* eye = engine_->GetWorld().CreateGameObject("Eye");
  eye->transform().SetPosition({0, 0, -6});
  auto* camera = eye->AddComponent<Camera>();
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = {0, 0, 0, 1};
  GameObject* sign = engine_->GetWorld().CreateGameObject("Sign");
  auto* text = sign->AddComponent<rc::TextMesh>();
  text->SetText("L        ");
  text->SetSize(1.0f);
  const Image frame = Frame();
  // All lit pixels of "L" followed by spaces sit left of the centre.
  int litLeft = 0, litRight = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.get(x, y).r > 0.5f) (x < frame.width / 2 ? litLeft : litRight)++;
    }
  }
  EXPECT_GT(litLeft, 50);
  EXPECT_EQ(litRight, 0);
  (void)camera;
}

// A frame drawn after frames that were not (an offscreen run draws only the frames it takes
// pictures of) shows what drawing every frame shows: the undrawn frames still advanced the
// particles the emitter spawned and kept the server in step.
TEST_F(ComponentGl, AFrameDrawnAfterUndrawnOnesShowsWhatDrawingEveryFrameShows) {
  constexpr int kFrames = 45;
  auto lastFrame = [this](bool drawEveryFrame) {
    GameObject* eye = engine_->GetWorld().CreateGameObject("Eye");
    eye->transform().SetPosition({0, 1, -4});
    eye->transform().LookAt({0, 1, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    auto* smoke =
        engine_->GetWorld().CreateGameObject("Emitter")->AddComponent<rc::ParticleSystem>();
    render_->SetDrawing(drawEveryFrame);
    for (int i = 1; i < kFrames; ++i) Frame();
    render_->SetDrawing(true);
    EXPECT_GT(smoke->particleCount(), 3);
    return Frame();
  };
  const Image everyFrame = lastFrame(true);
  TearDown();
  SetUp();
  const Image lastOnly = lastFrame(false);
  ASSERT_FALSE(everyFrame.empty());
  ASSERT_EQ(lastOnly.pixels.size(), everyFrame.pixels.size());
  int lit = 0, differing = 0;
  for (size_t i = 0; i < everyFrame.pixels.size(); i += 4) {
    lit += everyFrame.pixels[i] > 60;
    differing += std::abs(int(everyFrame.pixels[i]) - int(lastOnly.pixels[i])) > 8;
  }
  EXPECT_GT(lit, 200) << "the particles show";
  EXPECT_LT(differing, 20) << "of " << lit << " lit pixels";
}

// The showcase scene from content: ground, road, buildings, a box car with
// shadows under a city sky, at the game's window size. The picture is kept
// in render_test_output for people to look at; the checks catch a black,
// unlit or sky-less frame.
TEST_F(ComponentGl, ShowcaseSceneFromContent) {
  ASSERT_NE(Instantiate("render/showcase"), nullptr);
  render_->SetQuality(2);
  Frame();
  engine_->RunFrame(1.0 / 60.0);
  const std::string path = outputPath("component_showcase.png");
  std::string error;
  ASSERT_TRUE(render_->SaveScreenshot(path, &error)) << error;
  const Image frame = render_->Server().readPixels();
  render_->Present();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);

  auto* camera = engine_->GetWorld().Find("Showcase/Camera")->GetComponent<Camera>();
  const glm::vec4 sky = ColourAt(frame, camera->WorldToScreenPoint({0, 80, 500}));
  EXPECT_GT(sky.b, sky.r) << "blue sky above the end of the road";
  const glm::vec3 carBody = camera->WorldToScreenPoint({1.6f, 0.62f, -0.1f});
  const glm::vec4 paint = ColourAt(frame, carBody);
  EXPECT_GT(paint.r, 2.0f * paint.g) << "red car paint";
  // The car's shadow falls on the road: darker than open road beside it.
  const DirectionalLight& sun = render_->Server().light();
  ASSERT_TRUE(sun.enabled);
  const glm::vec3 dir = glm::normalize(sun.direction);
  const glm::vec3 roof{1.6f, 1.5f, 2.0f - 0.35f};
  const glm::vec3 shadow = roof + dir * (roof.y / -dir.y);
  const glm::vec3 open = shadow + glm::vec3(-3.0f, 0, 3.0f);
  const glm::vec4 shaded = ColourAt(frame, camera->WorldToScreenPoint(shadow));
  const glm::vec4 lit = ColourAt(frame, camera->WorldToScreenPoint(open));
  EXPECT_LT(shaded.r + shaded.g + shaded.b, 0.8f * (lit.r + lit.g + lit.b))
      << "shadow " << shaded.r << " vs open ground " << lit.r;
  EXPECT_GT(render_->Stats().drawCalls, 5);
}

}  // namespace
}  // namespace rc::test
