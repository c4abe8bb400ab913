#pragma once
// UiRenderer: the interface's bridge to the render server. It keeps the
// atlas texture up to date and hands the frame's draw list to the server's
// overlay batch. It is the only part of the toolkit that sees render types.

#include <memory>

#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_types.h"

namespace rc {

class RenderServer;

class UiRenderer {
 public:
  explicit UiRenderer(RenderServer& server);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Uploads the atlas if it changed, then appends `list` to the overlay.
  void Submit(const DrawList& list, const UiAtlas& atlas);
  /// The framebuffer size of the last frame the server rendered (0 before any).
  glm::ivec2 LastFrameSize() const;

 private:
  struct State;
  RenderServer& server_;
  std::unique_ptr<State> state_;
};

}  // namespace rc
