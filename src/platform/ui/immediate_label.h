#pragma once
// ImmediateLabel: text drawn for one frame from game code (a frame-rate
// readout, debug lines), in screen pixels with the origin at the top-left,
// on top of every canvas. Call Draw during the frame (any update); the
// running UiService draws the labels in its render step and forgets them.

#include <string_view>

#include <glm/glm.hpp>

#include "platform/ui/text_layout.h"

namespace rc {

/// Screen pixels, origin top-left, y down.
struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

struct LabelStyle {
  float fontSize = 14.0f;  ///< pixels
  glm::vec4 color{1.0f};
  UiTextAnchor alignment = UiTextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = false;
  bool outline = false;  ///< a dark outline, for reading over the 3D scene
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
  float outlineWidth = 1.0f;  ///< pixels
};

class ImmediateLabel {
 public:
  /// Queues a label for this frame; does nothing when no UiService runs.
  static void Draw(PixelRect rect, std::string_view text, const LabelStyle& style = {});
};

}  // namespace rc
