#pragma once
// Turning a text layout into triangles from the atlas, with the optional
// outline or shadow drawn underneath; shared by Text and ImmediateLabel.

#include "platform/ui/text_layout.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_types.h"

namespace rc {

/// A layout's glyph colour meaning "the text's own colour" (runs without a
/// <color> tag); anything else is a tag's colour.
inline constexpr glm::vec4 kTextBaseColor{-1.0f, -1.0f, -1.0f, 1.0f};

struct TextLook {
  glm::vec4 color{1.0f};
  int effect = 0;  ///< 0 none, 1 shadow, 2 outline
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};  ///< local units
};

/// Appends the glyphs moved by `offset`; false when the atlas had no room.
bool EmitText(UiMesh& mesh, const TextLayoutResult& layout, glm::vec2 offset, const TextLook& look,
              UiAtlas& atlas);

}  // namespace rc
