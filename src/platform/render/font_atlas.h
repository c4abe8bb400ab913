#pragma once
// Glyphs of one TrueType font at one pixel size, rasterised on demand by
// SDL2_ttf into an RGBA texture atlas (white, coverage in alpha), and text
// laid out from UTF-8 with the font's kerning. The 3D text of the render
// server and the UI toolkit's 2D text both draw from it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/result.h"
#include "platform/render/types.h"

namespace rc {

enum class TextAlign { Left, Center, Right };

/// One glyph placed by layout: where its quad goes and which part of the atlas it shows.
struct GlyphQuad {
  RectF rect;  ///< pixels, x to the right, y down from the top of the first line
  RectF uv;    ///< 0..1 in the atlas, v down
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  float width = 0.0f;   ///< pixels, widest line
  float height = 0.0f;  ///< pixels, all lines
};

/// Decodes UTF-8; a malformed sequence reads as U+FFFD and decoding goes on.
std::u32string decodeUtf8(std::string_view text);

class FontAtlas {
 public:
  /// Opens a TrueType file at a pixel size; the atlas starts atlasWidth wide
  /// and atlasHeight tall (0: square) and doubles its height when it fills up.
  static LoadResult<std::unique_ptr<FontAtlas>> open(const std::string& path, int pixelSize,
                                                     int atlasWidth = 512, int atlasHeight = 0);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// Lays out text line by line ('\n' breaks), each line aligned within the widest.
  TextLayout layout(std::string_view utf8, TextAlign align = TextAlign::Left);

  int pixelSize() const { return pixelSize_; }
  float lineHeight() const { return static_cast<float>(lineSkip_); }  ///< pixels
  float ascent() const { return static_cast<float>(ascent_); }        ///< pixels

  /// The atlas pixels; version() changes whenever glyphs are added, so a
  /// texture made from it knows when to upload again.
  const Image& image() const { return atlas_; }
  std::uint32_t version() const { return version_; }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  ///< pixels in the atlas
    int offsetX = 0;                 ///< pixels from the pen to the cell's left edge
    int advance = 0;                 ///< pixels
  };

  FontAtlas(void* font, int pixelSize, int atlasWidth, int atlasHeight);
  const Glyph& glyph(char32_t codepoint);
  bool place(int w, int h, int& x, int& y);
  void layoutLine(const std::u32string& line, float top, std::vector<GlyphQuad>& out, float& width);

  void* font_;  ///< TTF_Font, kept opaque so this header needs no SDL
  int pixelSize_;
  int ascent_ = 0;
  int lineSkip_ = 0;
  Image atlas_;
  std::uint32_t version_ = 1;
  std::unordered_map<char32_t, Glyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;  ///< shelf packer cursor, pixels
};

}  // namespace rc
