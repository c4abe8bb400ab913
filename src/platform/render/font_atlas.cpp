/*
 * Turns UTF-8 text into positioned quads over a glyph atlas that fills as new characters turn up.
 * layout() decodes the text, splits it at newlines and has layoutLine() walk a pen along each
 * line; layoutLine() asks glyph() for a cell, which is rasterised on first use and given a spot by
 * place(). Placing a glyph may make the atlas taller, so quads carry atlas pixels until the last
 * line is done; then they are scaled to 0..1 and shifted for alignment.
 */
#include "platform/render/font_atlas.h"

#include <SDL_ttf.h>
#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace rc {

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xe  ? 2
                : (c >> 3) == 0x1e ? 3
                                   : -1;
    // A sequence cut off by the end of the string fails here, before the loop below reads past it:
    // with i = 4, extra = 2 and a size of 6, 4 + 2 >= 6.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for one, two or
    // three extra bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3f);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin rejects overlong forms (C0 80 would decode to 0, below 0x80); surrogates and values
    // past 0x10FFFF are no characters either. Skipping one byte rather than the whole sequence
    // lets a valid character that interrupted it still be read.
    if (!ok || cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

namespace {

// SDL2_ttf keeps a global FreeType library; it is started once and left
// running, as opening fonts from several places may happen in any order.
bool ensureTtf() {
  static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  return ready;
}

TTF_Font* asFont(void* f) {
  return static_cast<TTF_Font*>(f);
}

}  // namespace

LoadResult<std::unique_ptr<FontAtlas>> FontAtlas::open(const std::string& path, int pixelSize,
                                                       int atlasWidth, int atlasHeight) {
  using Result = LoadResult<std::unique_ptr<FontAtlas>>;
  if (!ensureTtf())
    return Result::failure(fmt::format("cannot start SDL2_ttf: {}", TTF_GetError()));
  if (pixelSize <= 0 || pixelSize > 512) {
    return Result::failure(
        fmt::format("{}: font size {} px is out of range 1..512", path, pixelSize));
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font)
    return Result::failure(fmt::format("{}: cannot open the font ({})", path, TTF_GetError()));
  TTF_SetFontKerning(font, 1);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  const int width = std::max(atlasWidth, 64);
  return std::unique_ptr<FontAtlas>(
      new FontAtlas(font, pixelSize, width, atlasHeight > 0 ? std::max(atlasHeight, 16) : width));
}

FontAtlas::FontAtlas(void* font, int pixelSize, int atlasWidth, int atlasHeight)
    : font_(font), pixelSize_(pixelSize), atlas_(atlasWidth, atlasHeight, 0xffffff00u) {
  ascent_ = TTF_FontAscent(asFont(font_));
  // Takes the larger of the two so that the full-height cells of neighbouring lines do not
  // overlap.
  lineSkip_ = std::max(TTF_FontLineSkip(asFont(font_)), TTF_FontHeight(asFont(font_)));
}

FontAtlas::~FontAtlas() {
  TTF_CloseFont(asFont(font_));
}

// Shelf packing: glyphs go left to right on a shelf as tall as its tallest
// glyph; a full atlas doubles its height, which keeps the pixel positions of
// the glyphs already placed.
bool FontAtlas::place(int w, int h, int& x, int& y) {
  // Growing adds height, not width, so a glyph wider than the atlas minus its one-pixel margins is
  // refused at once.
  if (w + 2 > atlas_.width) return false;
  if (shelfX_ + w + 1 > atlas_.width) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  while (shelfY_ + h + 1 > atlas_.height) {
    // A height of 512 grows to 1024, 2048 and 4096; after that placing fails.
    if (atlas_.height >= 4096) return false;
    Image taller(atlas_.width, atlas_.height * 2, 0xffffff00u);
    std::copy(atlas_.pixels.begin(), atlas_.pixels.end(), taller.pixels.begin());
    atlas_ = std::move(taller);
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// Looks the glyph up or makes it. A failed one is cached with zero size, so it is tried and logged
// once, and layoutLine() draws no quad for it but still moves the pen by its advance. The returned
// reference stays valid because an unordered_map does not move its elements on later insertions.
const FontAtlas::Glyph& FontAtlas::glyph(char32_t cp) {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(asFont(font_), cp, &minx, &maxx, &miny, &maxy, &g.advance) != 0) {
    g.advance = 0;
  }
  // The rendered surface is a whole cell: font height tall, the glyph drawn at
  // its bearing from the pen (shifted right when the glyph reaches left of it).
  SDL_Surface* rendered =
      TTF_RenderGlyph32_Blended(asFont(font_), cp, SDL_Color{255, 255, 255, 255});
  SDL_Surface* cell =
      rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  if (cell && cell->w > 0 && cell->h > 0 && place(cell->w, cell->h, g.x, g.y)) {
    g.w = cell->w;
    g.h = cell->h;
    g.offsetX = std::min(minx, 0);
    SDL_LockSurface(cell);
    for (int row = 0; row < cell->h; ++row) {
      const auto* src = static_cast<const std::uint8_t*>(cell->pixels) + row * cell->pitch;
      // Copies coverage alone; the colour stays the white the atlas was filled with.
      for (int col = 0; col < cell->w; ++col) atlas_.at(g.x + col, g.y + row)[3] = src[col * 4 + 3];
    }
    SDL_UnlockSurface(cell);
    ++version_;
  } else if (cp != U' ') {
    spdlog::warn("font atlas: no room or no glyph for U+{:04X}", static_cast<std::uint32_t>(cp));
  }
  if (cell) SDL_FreeSurface(cell);
  return glyphs_.emplace(cp, g).first->second;
}

void FontAtlas::layoutLine(const std::u32string& line, float top, std::vector<GlyphQuad>& out,
                           float& width) {
  float pen = 0.0f;
  char32_t prev = 0;
  for (char32_t cp : line) {
    if (prev) pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(asFont(font_), prev, cp));
    const Glyph& g = glyph(cp);
    if (g.w > 0) {
      const auto w = static_cast<float>(g.w), h = static_cast<float>(g.h);
      // uv in atlas pixels for now; layout() divides once the atlas is final.
      out.push_back({{pen + static_cast<float>(g.offsetX), top, w, h},
                     {static_cast<float>(g.x), static_cast<float>(g.y), w, h}});
    }
    pen += static_cast<float>(g.advance);
    prev = cp;
  }
  width = pen;
}

TextLayout FontAtlas::layout(std::string_view utf8, TextAlign align) {
  TextLayout result;
  const std::u32string text = decodeUtf8(utf8);
  std::vector<std::pair<std::size_t, float>> lines;  // first quad and width of each line
  std::size_t start = 0;
  float top = 0.0f;
  while (true) {
    const std::size_t end = text.find(U'\n', start);
    const std::u32string line = text.substr(start, end == std::u32string::npos ? end : end - start);
    float width = 0.0f;
    // Recorded before the line is laid out, so it is the index of the line's first quad; an empty
    // line gets a width of 0 and no quads.
    lines.emplace_back(result.quads.size(), 0.0f);
    layoutLine(line, top, result.quads, width);
    lines.back().second = width;
    result.width = std::max(result.width, width);
    top += lineHeight();
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  result.height = top;
  // Glyphs rasterised during this layout may have grown the atlas, so uvs are
  // turned from atlas pixels into 0..1 only now.
  const float aw = static_cast<float>(atlas_.width), ah = static_cast<float>(atlas_.height);
  for (GlyphQuad& q : result.quads)
    q.uv = {q.uv.x / aw, q.uv.y / ah, q.uv.width / aw, q.uv.height / ah};
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // A line's quads end where the next line's begin. With a widest line of 100 px, a 60 px line
    // shifts by 20 when centred and by 40 when right-aligned.
    const std::size_t last = l + 1 < lines.size() ? lines[l + 1].first : result.quads.size();
    const float slack = result.width - lines[l].second;
    const float shift = align == TextAlign::Left     ? 0.0f
                        : align == TextAlign::Center ? slack * 0.5f
                                                     : slack;
    for (std::size_t q = lines[l].first; q < last; ++q) result.quads[q].rect.x += shift;
  }
  return result;
}

}  // namespace rc
