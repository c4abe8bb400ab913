#pragma once
// An engine with a headless render server, an input state the test feeds
// and a UiService, over a temporary content folder that carries the real
// sprites and fonts of content/ui. Helpers build widgets in code.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>

#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/ui/render_support.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

namespace rc::test {

/// A component whose operations count their calls, for click handlers.
class ClickCounter : public Behaviour {
  RC_COMPONENT(ClickCounter, Behaviour)

 public:
  int clicks = 0;
  int other = 0;
  void Count() { ++clicks; }
  void CountOther() { ++other; }
};

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directories(contentRoot_ / "ui");
    std::filesystem::create_directory_symlink(
        std::filesystem::path(RC_SOURCE_DIR) / "content/ui/sprites", contentRoot_ / "ui/sprites");
    render_ = MakeHeadlessRender();
    ui_ = std::make_unique<UiService>(*render_, input_);
    ui_->SetScreenSize({1920, 1080});
    engine().AddService(ui_.get());
  }

  void TearDown() override {
    engine().RemoveService(ui_.get());
    EngineTest::TearDown();
    ui_.reset();
    render_.reset();
  }

  /// One frame with these input events applied at its start.
  void Frame(std::initializer_list<InputEvent> events = {}) {
    input_.BeginFrame();
    for (const InputEvent& e : events) input_.Apply(e);
    engine().RunFrame(kFrame);
  }
  void Tap(glm::vec2 at) {
    Frame({InputEvent::MouseDown(MouseButton::Left, at)});
    Frame({InputEvent::MouseUp(MouseButton::Left, at)});
  }

  GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0, bool scaled = false) {
    GameObject* go = world().CreateGameObject(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<RectTransform>();
    if (scaled) go->AddComponent<CanvasScaler>();
    return go;
  }
  /// A widget at a pixel rectangle of an unscaled canvas (origin top-left).
  RectTransform* Place(GameObject* go, glm::vec2 topLeft, glm::vec2 size) {
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->pivot = {0.0f, 1.0f};
    rt->anchoredPosition = {topLeft.x, -topLeft.y};
    rt->sizeDelta = size;
    return rt;
  }
  GameObject* MakeImage(const char* name, Transform* parent, glm::vec2 topLeft, glm::vec2 size) {
    GameObject* go = world().CreateGameObject(name, parent);
    Place(go, topLeft, size);
    go->AddComponent<UiImage>();
    return go;
  }
  Button* MakeButton(const char* name, Transform* parent, glm::vec2 topLeft, glm::vec2 size) {
    return MakeImage(name, parent, topLeft, size)->AddComponent<Button>();
  }

  InputState input_;
  std::unique_ptr<RenderServer, void (*)(RenderServer*)> render_{nullptr, nullptr};
  std::unique_ptr<UiService> ui_;
};

}  // namespace rc::test
