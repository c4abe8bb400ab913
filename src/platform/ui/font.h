#pragma once
// Font: a TrueType face the interface writes with, by name ("DejaVuSans",
// "DejaVuSans-Bold"): content/ui/fonts/<name>.ttf, else the system's DejaVu
// folder. Glyphs are rasterised by the render layer's FontAtlas at a few
// fixed pixel sizes (a text's size on screen is rounded up to the next step
// and scaled down a little) so texts of many sizes share glyphs.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace rc {

class FontAtlas;

/// One glyph of a laid-out run, in raster pixels: x from the run's start, y
/// down from the top of the line. `source`/`src` name the glyph's pixels in
/// the render layer's atlas so the interface atlas can copy them.
struct GlyphPlacement {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  const FontAtlas* source = nullptr;
  glm::ivec4 src{0};  ///< x, y, width, height in the source atlas, pixels
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Opens `path`; null with `error` when it is not a font SDL2_ttf can read.
  static std::shared_ptr<const Font> Open(std::string name, const std::string& path,
                                          std::string& error);

  const std::string& Name() const { return name_; }
  /// The raster step used for text drawn `pixels` tall on screen.
  static int RasterSize(float pixels);

  /// Pixels at `rasterSize`.
  float LineHeight(int rasterSize) const;
  float Ascent(int rasterSize) const;
  /// Lays out one line (no line breaks), appending glyphs moved right by
  /// `pen` pixels; returns the run's advance in pixels.
  float LayoutRun(std::string_view utf8, int rasterSize, float pen,
                  std::vector<GlyphPlacement>& out) const;
  float Measure(std::string_view utf8, int rasterSize) const;

 private:
  struct Faces;
  Font(std::string name, std::string path);
  FontAtlas* Face(int rasterSize) const;

  std::string name_;
  std::string path_;
  std::unique_ptr<Faces> faces_;
};

/// The font asset loader's lookup: content/ui/fonts/<name>.ttf, then
/// /usr/share/fonts/truetype/dejavu/<name>.ttf.
std::shared_ptr<const Font> LoadFont(const std::string& name, std::string& error);

}  // namespace rc
