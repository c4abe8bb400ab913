// The interface drawn by real OpenGL (Mesa llvmpipe through SDL's offscreen
// driver) over a 3D scene at 1280x720: a sample pause panel built from its
// content file, and a sheet of every shipped sprite. The pictures are
// written to the build folder for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// Renders the interface through a real GL target and checks draw counts, a few pixels and click
// delivery. Setup links the shipped sprites into the test's content root, creates the target, then
// builds the UI service on the target's server and registers it with the engine. A test runs one
// engine frame, clears the overlay and renders the interface again, so that what it counts or
// saves comes from a single pass. Teardown unregisters the service before destroying it.
class UiGl : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directories(contentRoot_ / "ui");
    // The parent folder has to exist before the link is made. Linking lets sprites load from the
    // source tree while templates written by a test stay in its own content root.
    std::filesystem::create_directory_symlink(
        std::filesystem::path(RC_SOURCE_DIR) / "content/ui/sprites", contentRoot_ / "ui/sprites");
    std::string error;
    gl_ = std::make_unique<GlTarget>(1280, 720, error);
    ASSERT_TRUE(error.empty()) << error;
    gl_->AddBackdrop();
    ui_ = std::make_unique<UiService>(gl_->Server(), input_);
    ui_->SetScreenSize({1280, 720});
    engine().AddService(ui_.get());
  }
  void TearDown() override {
    // The engine was given a raw pointer, so it must let go before ui_ is destroyed. The check
    // covers a setup that stopped before the service was built.
    if (ui_) engine().RemoveService(ui_.get());
    EngineTest::TearDown();
    // The service was built on the server inside gl_, so it has to go first.
    ui_.reset();
    gl_.reset();
  }
  static std::string OutputPath(const std::string& name) {
    const auto dir = std::filesystem::path(RC_BINARY_DIR) / "ui_test_output";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  std::string ReadData(const std::string& name) {
    std::ifstream in(std::filesystem::path(RC_SOURCE_DIR) / "tests/platform/ui/data" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  InputState input_;
  std::unique_ptr<GlTarget> gl_;
  std::unique_ptr<UiService> ui_;
};

TEST_F(UiGl, SamplePanelDrawsInOneCallOverTheScene) {
  WriteContent("ui_test/SamplePanel", ReadData("SamplePanel.json"));
  GameObject* panel = Instantiate("ui_test/SamplePanel");
  ASSERT_NE(panel, nullptr);
  engine().RunFrame(kFrame);  // the first frame lays out and fills the overlay
  // Without this the draws left by the engine frame would be counted along with those of the
  // Render call below.
  ClearOverlay(gl_->Server());
  ui_->Render();
  EXPECT_EQ(CountOverlayDraws(gl_->Server()), 1);
  const std::string path = OutputPath("sample_panel.png");
  std::string error;
  ASSERT_TRUE(gl_->RenderAndSave(path, error)) << error;

  // The Resume button's face is green and the dimmed scene shows through.
  auto* resume = world().Find("SamplePanel/Panel/ResumeButton")->GetComponent<RectTransform>();
  // ToScreen turns a point 40 units inside the button's left edge, at mid height, into the pixel
  // to sample.
  const glm::vec2 face = resume->ToScreen({resume->Rect().min.x + 40, resume->Rect().Center().y});
  const glm::vec4 green = gl_->PixelAt(static_cast<int>(face.x), static_cast<int>(face.y));
  EXPECT_GT(green.g, green.r + 0.2f);
  EXPECT_GT(green.g, green.b + 0.2f);
  const glm::vec4 corner = gl_->PixelAt(20, 700);
  EXPECT_LT(corner.r + corner.g + corner.b, 1.2f) << "the dim layer darkens the scene";

  EXPECT_TRUE(ui_->Click("SamplePanel/Panel/ResumeButton"));
  EXPECT_EQ(panel->GetComponent<ClickCounter>()->clicks, 1);
}

TEST_F(UiGl, SpriteSheet) {
  GameObject* canvas = world().CreateGameObject("Sheet");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(RC_SOURCE_DIR) /
                                                           "content/ui/sprites")) {
    if (e.is_regular_file()) names.push_back(e.path().stem().string());
  }
  // Directory order is unspecified, so sorting keeps each sprite's place on the sheet the same
  // between runs.
  std::sort(names.begin(), names.end());
  int i = 0;
  for (const std::string& name : names) {
    GameObject* go = world().CreateGameObject(name, &canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
    // Cells of 140 by 124 with gaps of 16 give steps of 156 and 140. Sprite 9 lands in column 1,
    // row 1, at (172, -156); y is negative because the anchor is the top edge and y grows upward.
    rt->anchoredPosition = {16.0f + 156.0f * static_cast<float>(i % 8),
                            -16.0f - 140.0f * static_cast<float>(i / 8)};
    rt->sizeDelta = {140, 124};
    auto* image = go->AddComponent<UiImage>();
    std::string error;
    image->sprite = Assets::Get<Sprite>(name, error);
    ASSERT_TRUE(image->sprite) << error;
    image->preserveAspect = true;
    ++i;
  }
  engine().RunFrame(kFrame);
  ClearOverlay(gl_->Server());
  ui_->Render();
  std::string error;
  ASSERT_TRUE(gl_->RenderAndSave(OutputPath("sprite_sheet.png"), error)) << error;
}

}  // namespace
}  // namespace rc::test
