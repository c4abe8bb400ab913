#pragma once
// Text placed in the world (labels over props, signs): a string in a font,
// sized in metres, aligned around its transform's origin.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/font_atlas.h"
#include "platform/render/lines.h"
#include "platform/render/types.h"

namespace rc {

enum class TextAnchor { Top, Middle, Bottom };

namespace gfx {
struct TextMesh {
  std::string text;  ///< UTF-8; '\n' starts a new line
  FontId font;
  float size = 0.5f;  ///< metres from one line to the next
  gfx::Color color{1.0f, 1.0f, 1.0f, 1.0f};

  TextAlign align = TextAlign::Center;
  TextAnchor anchor = TextAnchor::Middle;
  glm::mat4 transform{1.0f};  ///< text runs along +X, lines stack down -Y, readable from +Z
  bool billboard = false;  ///< turn to face the camera (keeps the transform's position and scale)
  bool visible = true;
  std::uint32_t layer = 1;
};
}  // namespace gfx

/// Appends the quads of an already laid-out text in world space. `right` and
/// `up` are the camera axes, used when the text is a billboard.
void appendTextQuads(const gfx::TextMesh& text, const TextLayout& layout, float lineHeightPixels,
                     glm::vec3 right, glm::vec3 up, std::vector<ColorVertex>& vertices,
                     std::vector<std::uint32_t>& indices);

}  // namespace rc
