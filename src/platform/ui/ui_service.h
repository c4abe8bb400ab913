#pragma once
// UiService: runs the interface in the frame. In BeginFrame (after input) it
// lays every canvas out and dispatches each pointer — the mouse as a finger
// and every real touch, several at once — to the topmost raycast target
// under it (canvases by sorting order, then hierarchy order, later siblings
// on top): enter, exit, down, up, click (up over the widget that went down)
// and drag. In Render it lays out again, builds every graphic's triangles
// and hands them to the render server's overlay as one batch from one atlas
// texture, immediate labels last. Headless it does the same on the null
// render backend, so scenario scripts can click widgets by their path
// through the very same dispatch.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/ui/font.h"
#include "platform/ui/immediate_label.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_types.h"

namespace rc {

class RenderServer;
class InputState;
class Graphic;
class RectTransform;
class UiRenderer;

/// The outcome of a scripted pointer action, with a sentence for the log.
struct UiResult {
  bool ok = false;
  std::string message;
  explicit operator bool() const { return ok; }
};

class UiService final : public EngineService {
 public:
  /// Both are owned by the program and outlive the service.
  UiService(RenderServer& render, const InputState& input);
  ~UiService() override;
  UiService(const UiService&) = delete;
  UiService& operator=(const UiService&) = delete;

  /// The service of the running program; null when none runs.
  static UiService* Current() { return current_; }

  /// The framebuffer size the canvases fill, pixels. Until it is set, the
  /// render server's last frame size is used, or 1280x720.
  void SetScreenSize(glm::ivec2 pixels) { screenSize_ = pixels; }
  /// With drawing off (a headless run, or a frame an offscreen run takes no
  /// picture of) Render builds no triangles; the layout of the frame's start
  /// serves the next frame's pointers.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  glm::ivec2 ScreenSize() const;

  void BeginFrame() override;
  void Render() override;

  // --- scripts --------------------------------------------------------------
  /// Presses and releases a pointer at the centre of the widget at `path`
  /// ("Canvas/PausePanel/ResumeButton"). Fails, saying why, when the object
  /// is missing, hidden, covered, or not interactable.
  UiResult Click(std::string_view path);
  /// Holds a pointer on the widget, `offset` from its centre in fractions of
  /// its half size (x right, y up), until PointerUp; several may be held.
  UiResult PointerDown(std::string_view path, glm::vec2 offset = glm::vec2(0.0f));
  UiResult PointerMove(std::string_view path, glm::vec2 offset);
  UiResult PointerUp(std::string_view path);

  // --- keyboard and the game ------------------------------------------------
  /// Presses the default button (Button.isDefault) of the topmost panel that
  /// shows one; false when there is none, it is covered, or not interactable.
  bool PressDefaultButton();
  /// Whether a pointer at `screen` (pixels) lands on the interface.
  bool BlocksPointer(glm::vec2 screen) const { return Raycast(screen) != nullptr; }
  /// The topmost raycast target at `screen`, as of the last layout.
  GameObject* Raycast(glm::vec2 screen) const;

  // --- inspection -----------------------------------------------------------
  /// Lays every canvas out now (the frame does this itself).
  void Layout();
  const DrawList& LastDrawList() const { return drawList_; }
  UiAtlas& Atlas() { return atlas_; }
  void QueueLabel(PixelRect rect, std::string_view text, const LabelStyle& style);

 private:
  struct Node {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    UiRect rect;
    glm::mat3 toScreen{1.0f};
    glm::mat3 fromScreen{1.0f};
    float alpha = 1.0f;
    glm::vec4 clip{-1e6f, -1e6f, 1e6f, 1e6f};
    bool blocksRaycasts = true;
  };
  struct Branch;
  struct PointerTrack {
    std::int64_t id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    bool down = false;
    std::vector<Ref<GameObject>> hovered;
    Ref<GameObject> press, click, drag;
  };
  struct Label {
    PixelRect rect;
    std::string text;
    LabelStyle style;
  };

  void Traverse(GameObject& go, const Branch& inherited, bool branchRoot, std::vector<Node>& out,
                std::vector<Branch>& branches);
  const Node* NodeOf(const GameObject& go) const;
  bool BuildMeshes();
  void BuildLabels();

  void Process(PointerTrack& track, glm::vec2 position, bool pressed, bool released);
  void Cancel(PointerTrack& track);
  void UpdateHover(PointerTrack& track, GameObject* hit, const PointerEventData& data);
  static GameObject* FindHandler(GameObject* from, std::uint32_t event);
  static void Send(const Ref<GameObject>& target, std::uint32_t event,
                   const PointerEventData& data);

  struct Target {
    GameObject* object = nullptr;
    glm::vec2 point{0.0f};
    std::string problem;
  };
  Target Resolve(std::string_view path, glm::vec2 offset);
  UiResult CheckReceiver(const Target& target, std::string_view path);

  std::unique_ptr<UiRenderer> renderer_;
  const InputState& input_;
  glm::ivec2 screenSize_{0};
  bool drawing_ = true;
  UiAtlas atlas_;
  std::vector<Node> nodes_;
  DrawList drawList_;
  UiMesh mesh_;
  std::map<std::int64_t, PointerTrack> tracks_;
  std::map<std::string, std::int64_t, std::less<>> scripted_;
  std::int64_t nextScriptedId_ = -1000;
  std::vector<Label> labels_;
  std::shared_ptr<const Font> labelFont_, labelBold_;
  static UiService* current_;
};

}  // namespace rc
