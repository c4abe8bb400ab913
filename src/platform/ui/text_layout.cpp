/*
 * Turns marked-up text into positioned glyph rectangles. ParseRichText splits the string into runs
 * of one style, and LayoutText passes them to a Layouter that cuts runs into tokens, gathers
 * tokens into lines and places the glyphs. Best fit repeats this at several font sizes, with a new
 * Layouter for each. Tokens refer to runs, and lines to tokens, by index, so lines only make sense
 * to the Layouter that made them.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace rc {
namespace {

std::optional<glm::vec4> NamedColour(std::string_view name) {
  static const std::pair<std::string_view, glm::vec4> kNames[] = {
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
  };
  for (const auto& [n, c] : kNames) {
    if (n == name) return c;
  }
  return std::nullopt;
}

std::optional<glm::vec4> ParseColour(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.empty()) return std::nullopt;
  if (v[0] != '#') return NamedColour(v);
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  glm::vec4 c(1.0f);
  for (std::size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
    unsigned value = 0;
    auto [p, ec] = std::from_chars(v.data() + i, v.data() + i + 2, value, 16);
    // from_chars stops at the first non-hex character, so the end pointer matters too: in 1g it
    // reads 1 and reports no error.
    if (ec != std::errc() || p != v.data() + i + 2) return std::nullopt;
    c[static_cast<int>(k)] = static_cast<float>(value) / 255.0f;
  }
  return c;
}

struct Style {
  bool bold;
  glm::vec4 color;
  float size;
};

/// Applies one tag to the style stack; false when it is not a tag we know.
bool ApplyTag(std::string_view tag, std::vector<Style>& stack, std::vector<char>& kinds) {
  // kinds has one letter per open tag and stays one shorter than stack, whose bottom entry is the
  // base style. Each refusal returns before either vector changes, so the caller can keep the tag
  // as text.
  const bool closing = !tag.empty() && tag[0] == '/';
  const std::string_view body = closing ? tag.substr(1) : tag;
  const std::size_t eq = body.find('=');
  const std::string_view name = body.substr(0, eq);
  const char kind = name == "b"       ? 'b'
                    : name == "i"     ? 'i'
                    : name == "color" ? 'c'
                    : name == "size"  ? 's'
                                      : 0;
  if (!kind) return false;
  if (closing) {
    // Tags close in the reverse order of opening: with size opened inside b, closing b is refused
    // while s is on top. The empty check also keeps the base style from being popped.
    if (eq != std::string_view::npos || kinds.empty() || kinds.back() != kind) return false;
    kinds.pop_back();
    stack.pop_back();
    return true;
  }
  Style next = stack.back();
  if (kind == 'b' || kind == 'i') {
    if (eq != std::string_view::npos) return false;
    // An i tag pushes an unchanged copy of the style, so that its closing tag has an entry to pop.
    if (kind == 'b') next.bold = true;
  } else {
    if (eq == std::string_view::npos) return false;
    const std::string_view value = body.substr(eq + 1);
    if (kind == 'c') {
      auto c = ParseColour(value);
      if (!c) return false;
      next.color = *c;
    } else {
      float size = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
      // Zero is refused because a run size of 0 already means the text's own size. The end-pointer
      // test refuses 20px.
      if (ec != std::errc() || p != value.data() + value.size() || size <= 0 || size > 1000)
        return false;
      next.size = size;
    }
  }
  stack.push_back(next);
  kinds.push_back(kind);
  return true;
}

struct Token {
  std::size_t run;
  std::string text;
  bool space = false;
  bool lineBreak = false;
  float width = 0;  // local units
};

struct Line {
  std::vector<std::size_t> tokens;
  float width = 0;  // without trailing spaces
  float height = 0;
  float ascent = 0;
};

struct RunMetrics {
  const Font* font;
  int raster;
  float unitsPerPixel;
  float lineHeight;
  float ascent;
};

class Layouter {
 public:
  // Keeps references to runs and settings, so both must outlive the object. Call Tokenize once,
  // then BreakLines, then Place; a second Tokenize would append every token again.
  Layouter(const std::vector<TextRun>& runs, const TextSettings& s, float fontSize, float ppu)
      : runs_(runs), settings_(s) {
    for (const TextRun& run : runs) {
      // Tag sizes keep their proportion to the text under best fit: size 28 in text set at 14
      // becomes 40 when 20 is tried. The floor prevents division by zero.
      const float size =
          run.size > 0 ? run.size * fontSize / std::max(s.fontSize, 1e-3f) : fontSize;
      const Font* font = run.bold && s.bold ? s.bold : s.regular;
      const int raster = Font::RasterSize(size * ppu);
      const float k = size / static_cast<float>(raster);
      metrics_.push_back({font, raster, k, font->LineHeight(raster) * k, font->Ascent(raster) * k});
    }
    defaultLine_ = s.regular->LineHeight(Font::RasterSize(fontSize * ppu)) * fontSize /
                   static_cast<float>(Font::RasterSize(fontSize * ppu));
  }

  void Tokenize() {
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      const std::string& text = runs_[r].text;
      std::size_t i = 0;
      while (i < text.size()) {
        if (text[i] == '\n') {
          tokens_.push_back({r, "", false, true, 0});
          ++i;
          continue;
        }
        // Only the plain space separates words, and neighbouring spaces form one token. Tokens
        // never cross runs, so each has a single font and size.
        const bool space = text[i] == ' ';
        std::size_t j = i;
        while (j < text.size() && text[j] != '\n' && (text[j] == ' ') == space) ++j;
        Token t{r, text.substr(i, j - i), space, false, 0};
        const RunMetrics& m = metrics_[r];
        t.width = m.font->Measure(t.text, m.raster) * m.unitsPerPixel;
        tokens_.push_back(std::move(t));
        i = j;
      }
    }
  }

  std::vector<Line> BreakLines(float maxWidth) const {
    std::vector<Line> lines(1);
    float pen = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      if (t.lineBreak) {
        lines.emplace_back();
        pen = 0;
        continue;
      }
      Line* line = &lines.back();
      const bool hasWords = line->width > 0;
      // With maxWidth 100, a word of 60, a space of 5 and a word of 50, pen is 65 and 115
      // overruns, so the second word opens a new line. The first word on a line stays there
      // however wide it is, as hasWords is false.
      if (settings_.wrap && !t.space && hasWords && pen + t.width > maxWidth + 1e-3f) {
        lines.emplace_back();
        line = &lines.back();
        pen = 0;
      }
      if (t.space && line->tokens.empty() && lines.size() > 1 && settings_.wrap &&
          !PrecededByBreak(i))
        continue;
      line->tokens.push_back(i);
      pen += t.width;
      // The width stops at the last word while pen runs on over spaces, so trailing spaces do not
      // shift centred or right-aligned lines.
      if (!t.space) line->width = pen;
    }
    for (Line& line : lines) {
      for (std::size_t i : line.tokens) {
        line.height = std::max(line.height, metrics_[tokens_[i].run].lineHeight);
        line.ascent = std::max(line.ascent, metrics_[tokens_[i].run].ascent);
      }
      if (line.tokens.empty()) line.height = defaultLine_;
      // The ascent is left unscaled, so extra spacing falls below the line's text.
      line.height *= settings_.lineSpacing;
    }
    return lines;
  }

  TextLayoutResult Place(const std::vector<Line>& lines, const UiRect& rect, float fontSize) const {
    TextLayoutResult out;
    out.fontSize = fontSize;
    float total = 0;
    for (const Line& l : lines) {
      total += l.height;
      out.size.x = std::max(out.size.x, l.width);
    }
    out.size.y = total;
    out.fits =
        total <= rect.Height() + 1e-3f && (!settings_.wrap || out.size.x <= rect.Width() + 1e-3f);
    if (!settings_.wrap && out.size.x > rect.Width() + 1e-3f) out.fits = false;

    const int column = static_cast<int>(settings_.alignment) % 3;
    const int row = static_cast<int>(settings_.alignment) / 3;
    const float slackY = rect.Height() - total;
    // Truncated text that overflows keeps its first lines, from the top.
    const bool dropLines = settings_.truncate && slackY < 0;
    // y points up, so slack comes off the top edge: 40 units of text in a height of 100 leave 60,
    // and a middle row starts 30 down. If overflowing text is not truncated, the slack is negative
    // and the start moves above the rectangle for middle and lower rows.
    float top = rect.max.y - (dropLines || row == 0 ? 0.0f : row == 1 ? slackY * 0.5f : slackY);
    for (const Line& line : lines) {
      // Even the first line is dropped if it is too tall, leaving lineCount at 0. out.size still
      // covers every line.
      if (dropLines && top - line.height < rect.min.y - 1e-3f) break;
      const float slackX = rect.Width() - line.width;
      float pen = rect.min.x + (column == 0 ? 0.0f : column == 1 ? slackX * 0.5f : slackX);
      for (std::size_t i : line.tokens) {
        const Token& t = tokens_[i];
        const RunMetrics& m = metrics_[t.run];
        if (!t.space) {
          std::vector<GlyphPlacement> glyphs;
          m.font->LayoutRun(t.text, m.raster, 0.0f, glyphs);
          // Lowers smaller runs onto the line's shared baseline: with ascents of 20 and 12, the
          // smaller one starts 8 units further down.
          const float cellTop = top - (line.ascent - m.ascent);
          for (const GlyphPlacement& g : glyphs) {
            LaidGlyph lg;
            const float x0 = pen + g.position.x * m.unitsPerPixel;
            const float y1 = cellTop - g.position.y * m.unitsPerPixel;
            lg.rect = {{x0, y1 - g.size.y * m.unitsPerPixel},
                       {x0 + g.size.x * m.unitsPerPixel, y1}};
            lg.glyph = g;
            lg.color = runs_[t.run].color;
            out.glyphs.push_back(lg);
          }
        }
        pen += t.width;
      }
      top -= line.height;
      ++out.lineCount;
    }
    return out;
  }

 private:
  bool PrecededByBreak(std::size_t i) const { return i > 0 && tokens_[i - 1].lineBreak; }

  const std::vector<TextRun>& runs_;
  const TextSettings& settings_;
  std::vector<RunMetrics> metrics_;
  std::vector<Token> tokens_;
  float defaultLine_ = 0;
};

TextLayoutResult LayoutAt(const std::vector<TextRun>& runs, const TextSettings& s,
                          const UiRect& rect, float fontSize, float ppu) {
  Layouter layouter(runs, s, fontSize, ppu);
  layouter.Tokenize();
  return layouter.Place(layouter.BreakLines(rect.Width()), rect, fontSize);
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextSettings& settings) {
  std::vector<TextRun> runs;
  std::vector<Style> stack = {{settings.boldAll, settings.color, 0.0f}};
  std::vector<char> kinds;
  auto append = [&](std::string_view piece) {
    const Style& s = stack.back();
    // Joining equal neighbours keeps a refused tag whole: its bracket is appended alone, and as a
    // separate run it would become a token that a line could break after.
    if (!runs.empty() && runs.back().bold == s.bold && runs.back().color == s.color &&
        runs.back().size == s.size) {
      runs.back().text += piece;
    } else {
      runs.push_back({std::string(piece), s.bold, s.color, s.size});
    }
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = settings.richText ? text.find('<', i) : std::string_view::npos;
    if (open == std::string_view::npos) {
      append(text.substr(i));
      break;
    }
    if (open > i) append(text.substr(i, open - i));
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos ||
        !ApplyTag(text.substr(open + 1, close - open - 1), stack, kinds)) {
      // Only the bracket becomes text, so a real tag further on is still found. A stray bracket
      // before a bold tag first pairs with that tag's closing bracket and is refused, then the
      // bold tag is read on its own.
      append(text.substr(open, 1));
      i = open + 1;
      continue;
    }
    i = close + 1;
  }
  return runs;
}

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, const UiRect& rect,
                            float pixelsPerUnit) {
  if (!settings.regular || pixelsPerUnit <= 0) return {};
  const std::vector<TextRun> runs = ParseRichText(text, settings);
  if (!settings.bestFit) return LayoutAt(runs, settings, rect, settings.fontSize, pixelsPerUnit);
  // The largest whole size that fits, by bisection (fitting only gets
  // easier as the size shrinks).
  int lo = std::max(1, settings.minSize), hi = std::max(lo, settings.maxSize);
  TextLayoutResult best = LayoutAt(runs, settings, rect, static_cast<float>(lo), pixelsPerUnit);
  // If even the smallest size overflows, its layout is returned with fits false.
  if (!best.fits) return best;
  while (lo < hi) {
    // Rounding up ends the loop: with lo 10 and hi 11, rounding down would try 10 again and never
    // move. From 10 to 40 the first try is 25 and, if that fits, the next is 33. best stays the
    // layout at lo.
    const int mid = (lo + hi + 1) / 2;
    TextLayoutResult attempt =
        LayoutAt(runs, settings, rect, static_cast<float>(mid), pixelsPerUnit);
    if (attempt.fits) {
      lo = mid;
      best = std::move(attempt);
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace rc
