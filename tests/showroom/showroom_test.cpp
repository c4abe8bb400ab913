// The showroom (content/render/showroom.json): every player vehicle and the wreck
// on its stand, each photographed from ahead and to its right at 1280x720 by
// OpenGL offscreen, then all of them on one sheet. The pictures land in
// <build>/screens/showroom/ for a person to look at; the checks are the few a
// model must pass — every mesh it draws loads, and it fills a good part of its
// own picture in more than a couple of colours.

#include <SDL.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "levels/world_fixture.h"
#include "platform/render/image.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"
#include "platform/scene/template.h"

// The GL driver (Mesa's llvmpipe) leaves some of its own allocations behind at
// exit, now and then; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\n";
}

namespace roadcrew {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kTileDivisor = 4;  // sheet tiles of 320x180
constexpr int kSheetColumns = 4;

// LeakSanitizer tells Mesa's allocations apart by the name of the driver's module, which it
// can read only while the module is loaded: SDL's video and GL library are held for the whole
// program, so the driver outlives the last window.
class HoldGlDriver : public ::testing::Environment {
 public:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};
[[maybe_unused]] ::testing::Environment* const kHoldGlDriver =
    ::testing::AddGlobalTestEnvironment(new HoldGlDriver);

std::filesystem::path OutputFolder() {
  const auto dir = std::filesystem::path(RC_BINARY_DIR) / "screens" / "showroom";
  std::filesystem::create_directories(dir);
  return dir;
}

/// The share of pixels that differ clearly from the same pixel of `empty`.
double Covered(const rc::Image& shot, const rc::Image& empty) {
  size_t differ = 0, seen = 0;
  for (size_t i = 0; i + 3 < shot.pixels.size(); i += 4 * 7, ++seen) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(shot.pixels[i + c]) - int(empty.pixels[i + c]));
    differ += d > 40;
  }
  return seen ? double(differ) / double(seen) : 0.0;
}

size_t Colours(const rc::Image& image) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4 * 31) {
    // Quantised, so noise within one surface counts once.
    seen.insert(uint32_t(image.pixels[i] >> 4) << 8 | uint32_t(image.pixels[i + 1] >> 4) << 4 |
                image.pixels[i + 2] >> 4);
  }
  return seen.size();
}

/// Pastes `shot`, shrunk by kTileDivisor with a box filter, into tile `index` of `sheet`.
void Paste(rc::Image& sheet, const rc::Image& shot, int index) {
  const int tw = kWidth / kTileDivisor, th = kHeight / kTileDivisor;
  const int ox = (index % kSheetColumns) * tw, oy = (index / kSheetColumns) * th;
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < kTileDivisor; ++dy) {
        for (int dx = 0; dx < kTileDivisor; ++dx) {
          const uint8_t* p = shot.at(x * kTileDivisor + dx, y * kTileDivisor + dy);
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      }
      uint8_t* q = sheet.at(ox + x, oy + y);
      for (int c = 0; c < 3; ++c) q[c] = uint8_t(sum[c] / (kTileDivisor * kTileDivisor));
      q[3] = 255;
    }
  }
}

class Showroom : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    errors_->set_level(spdlog::level::err);
    spdlog::default_logger()->sinks().push_back(errors_);
    rc::WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    auto window = rc::Window::open(options);
    ASSERT_TRUE(window) << window.error();
    window_ = std::move(*window);
    auto service = rc::RenderService::CreateForWindow(*window_);
    ASSERT_TRUE(service) << service.error();
    render_ = std::move(*service);
    render_->SetQuality(2);
    rc::Scene& scene = world().CreateScene("Showroom", -1);
    world().SetActiveScene(scene);
    ASSERT_NE(rc::Instantiate("render/showroom"), nullptr);
  }

  void TearDown() override {
    if (drawing_) engine().RemoveService(render_.get());
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), errors_), sinks.end());
    WorldTest::TearDown();
    render_.reset();
    window_.reset();
  }

  /// Draws one frame from the camera spot of the stand at `path` and returns it.
  rc::Image Shoot(const std::string& path) {
    rc::GameObject* spot = world().Find(path + "/CameraSpot");
    rc::GameObject* camera = world().Find("Showroom/Camera");
    EXPECT_NE(spot, nullptr) << path;
    if (!spot || !camera) return {};
    const glm::vec3 stand = world().Find(path)->transform().Position();
    camera->transform().SetPosition(spot->transform().Position());
    camera->transform().LookAt(stand + glm::vec3(0, 1.2f, 0));
    engine().AddService(render_.get());
    drawing_ = true;
    Frames(1);
    rc::Image frame = render_->Server().readPixels();
    render_->Present();
    engine().RemoveService(render_.get());
    drawing_ = false;
    return frame;
  }

  void Save(const rc::Image& image, const std::string& name) {
    std::string error;
    const auto file = OutputFolder() / (name + ".png");
    EXPECT_TRUE(rc::writePng(image, file.string(), 1, &error)) << error;
  }

  std::vector<std::string> ErrorsLogged() const { return errors_->last_formatted(); }

  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> errors_ =
      std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
  std::unique_ptr<rc::Window> window_;
  std::unique_ptr<rc::RenderService> render_;
  bool drawing_ = false;
};

TEST_F(Showroom, EveryVehicleAndTheWreckOnOneSheet) {
  RunFor(1.5);  // every vehicle settles on its wheels (nothing is drawn meanwhile)
  rc::GameObject* stands = world().Find("Showroom/Stands");
  ASSERT_NE(stands, nullptr);
  const int count = stands->transform().ChildCount();
  ASSERT_EQ(count, 22) << "21 vehicles and the wreck";

  // The floor and sky alone, from the first stand's spot with its vehicle away.
  rc::GameObject* first = &stands->transform().GetChild(0)->gameObject();
  rc::GameObject* firstVehicle = &first->transform().Find("Vehicle")->gameObject();
  firstVehicle->SetActive(false);
  const rc::Image empty = Shoot("Showroom/Stands/" + first->name());
  firstVehicle->SetActive(true);

  const int rows = (count + kSheetColumns - 1) / kSheetColumns;
  rc::Image sheet(kWidth / kTileDivisor * kSheetColumns, kHeight / kTileDivisor * rows,
                  0x202020FFu);
  for (int i = 0; i < count; ++i) {
    const std::string name = stands->transform().GetChild(i)->gameObject().name();
    SCOPED_TRACE(name);
    const rc::Image shot = Shoot("Showroom/Stands/" + name);
    ASSERT_EQ(shot.width, kWidth);
    Save(shot, name);
    Paste(sheet, shot, i);
    EXPECT_GT(Covered(shot, empty), 0.08) << "the model fills a good part of its picture";
    EXPECT_GT(Colours(shot), 12u) << "modelled in more than a couple of colours";
  }
  Save(sheet, "showroom");
  for (const std::string& line : ErrorsLogged()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace roadcrew
