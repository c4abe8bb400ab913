#pragma once
// Text layout for the interface: rich-text runs (<b>, <color=#rrggbb> or a
// colour name, <size=N>; <i> is accepted and drawn upright), word wrapping
// inside a rectangle, 9-way alignment, line spacing, vertical truncation and
// best fit (the largest size between a minimum and a maximum that fits).
// Results are glyph rectangles in local units (y up) that name their pixels
// in a font's atlas.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/font.h"
#include "platform/ui/ui_types.h"

namespace rc {

enum class UiTextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  const Font* regular = nullptr;
  const Font* bold = nullptr;  ///< null: bold runs use the regular face
  float fontSize = 14.0f;      ///< canvas units
  bool boldAll = false;        ///< the whole text starts bold
  float lineSpacing = 1.0f;    ///< multiplies the font's line height
  UiTextAnchor alignment = UiTextAnchor::UpperLeft;
  bool wrap = true;      ///< break lines at the rectangle's width
  bool truncate = true;  ///< drop lines that fall below the rectangle
  bool richText = true;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  glm::vec4 color{1.0f};
};

struct TextRun {
  std::string text;
  bool bold = false;
  glm::vec4 color{1.0f};
  float size = 0.0f;  ///< canvas units; 0 uses the text's size
};

/// Splits markup into runs. Unknown or malformed tags stay as literal text.
std::vector<TextRun> ParseRichText(std::string_view text, const TextSettings& settings);

struct LaidGlyph {
  UiRect rect;  ///< local units, y up
  GlyphPlacement glyph;
  glm::vec4 color{1.0f};
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  glm::vec2 size{0.0f};   ///< extent of the laid-out lines, local units
  float fontSize = 0.0f;  ///< the size used (best fit picks it)
  int lineCount = 0;
  bool fits = true;  ///< every line fits the rectangle
};

/// `pixelsPerUnit`: screen pixels per local unit, which picks the raster size.
TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, const UiRect& rect,
                            float pixelsPerUnit);

}  // namespace rc
