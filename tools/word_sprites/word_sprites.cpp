// Draws the congratulation words shown when a level is completed ("Great!",
// "Awesome!", "Excellent!") into content/ui/sprites/hud/word_*.png: bold
// DejaVu letters with a vertical colour gradient, a thick dark outline and a
// soft drop shadow. The pictures are committed; run this again only to change
// them:
//
//   g++ -std=c++20 -O2 tools/word_sprites/word_sprites.cpp -o /tmp/word_sprites
//       $(pkg-config --cflags --libs SDL2_ttf libpng)
//   /tmp/word_sprites content/ui/sprites/hud

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kPointSize = 150;  // pixels of the letters' em
constexpr int kOutline = 10;     // pixels of the dark rim
constexpr int kShadowDrop = 10;  // pixels the shadow sits below
constexpr int kMargin = 24;      // pixels of empty border

struct Rgb {
  float r, g, b;
};

struct Word {
  const char* file;
  const char* text;
  Rgb top, bottom, rim;
};

struct Canvas {
  int width = 0, height = 0;
  std::vector<float> rgba;  // straight alpha, 0..1
  float* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// Alpha of a rendered glyph run at (x, y), 0 outside it.
float Coverage(SDL_Surface* s, int x, int y) {
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0.0f;
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
  const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  std::uint8_t r, g, b, a;
  SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
  return a / 255.0f;
}

/// Paints `colour` over the canvas where `s` (placed at ox, oy) covers it.
void Paint(Canvas& c, SDL_Surface* s, int ox, int oy, Rgb colour, Rgb bottom, float opacity) {
  for (int y = 0; y < c.height; ++y) {
    const float t = std::clamp(static_cast<float>(y - oy) / std::max(s->h, 1), 0.0f, 1.0f);
    const Rgb col{colour.r + (bottom.r - colour.r) * t, colour.g + (bottom.g - colour.g) * t,
                  colour.b + (bottom.b - colour.b) * t};
    for (int x = 0; x < c.width; ++x) {
      const float a = Coverage(s, x - ox, y - oy) * opacity;
      if (a <= 0.0f) continue;
      float* d = c.At(x, y);
      const float outA = a + d[3] * (1.0f - a);
      d[0] = (col.r * a + d[0] * d[3] * (1.0f - a)) / outA;
      d[1] = (col.g * a + d[1] * d[3] * (1.0f - a)) / outA;
      d[2] = (col.b * a + d[2] * d[3] * (1.0f - a)) / outA;
      d[3] = outA;
    }
  }
}

bool WritePng(Canvas& c, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, c.width, c.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<size_t>(c.width) * 4);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width * 4; ++x) {
      row[x] = static_cast<std::uint8_t>(std::clamp(c.At(0, y)[x], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

bool Draw(const Word& w, const std::string& folder) {
  TTF_Font* fill = TTF_OpenFont(kFont, kPointSize);
  TTF_Font* rim = TTF_OpenFont(kFont, kPointSize);
  if (!fill || !rim) return false;
  TTF_SetFontOutline(rim, kOutline);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* fillText = TTF_RenderUTF8_Blended(fill, w.text, white);
  SDL_Surface* rimText = TTF_RenderUTF8_Blended(rim, w.text, white);
  if (!fillText || !rimText) return false;
  Canvas c;
  c.width = rimText->w + 2 * kMargin;
  c.height = rimText->h + 2 * kMargin + kShadowDrop;
  c.rgba.assign(static_cast<size_t>(c.width) * c.height * 4, 0.0f);
  const Rgb black{0.0f, 0.0f, 0.0f};
  Paint(c, rimText, kMargin, kMargin + kShadowDrop, black, black, 0.35f);
  Paint(c, rimText, kMargin, kMargin, w.rim, w.rim, 1.0f);
  Paint(c, fillText, kMargin + kOutline, kMargin + kOutline, w.top, w.bottom, 1.0f);
  SDL_FreeSurface(fillText);
  SDL_FreeSurface(rimText);
  TTF_CloseFont(fill);
  TTF_CloseFont(rim);
  return WritePng(c, folder + "/" + w.file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "word_sprites: %s\n", TTF_GetError());
    return 1;
  }
  const Word words[] = {
      {"word_great.png", "Great!", {1.0f, 0.93f, 0.45f}, {1.0f, 0.6f, 0.1f}, {0.42f, 0.18f, 0.0f}},
      {"word_awesome.png",
       "Awesome!",
       {0.6f, 0.92f, 1.0f},
       {0.2f, 0.55f, 1.0f},
       {0.06f, 0.14f, 0.38f}},
      {"word_excellent.png",
       "Excellent!",
       {0.75f, 1.0f, 0.55f},
       {0.25f, 0.72f, 0.16f},
       {0.05f, 0.28f, 0.05f}},
  };
  for (const Word& w : words) {
    if (!Draw(w, argv[1])) {
      std::fprintf(stderr, "word_sprites: cannot draw %s: %s\n", w.file, TTF_GetError());
      return 1;
    }
  }
  TTF_Quit();
  return 0;
}
