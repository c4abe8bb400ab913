/*
 * Draws a JSON recipe into an RGBA8 bitmap on the CPU. DrawRecipe checks the size, border and
 * layer list, and ReadLayer turns each layer into a signed distance function with colours and edge
 * settings. Composite then evaluates that function at every pixel centre, layer by layer, on a
 * float canvas; BleedColours fills in hidden colours before the canvas is rounded to bytes. All
 * layers are read before the first is drawn. The caller must pass an empty `error`, because a
 * non-empty one counts as an earlier failure.
 */
#include "platform/ui/sprite_recipe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace rc {
namespace {

using Json = nlohmann::json;
constexpr int kMaxSide = 2048;
constexpr std::size_t kMaxLayers = 64;
constexpr std::size_t kMaxPoints = 256;
constexpr float kPi = 3.14159265358979f;

/// Reading helpers that record the first error and make the rest no-ops.
class Reader {
 public:
  // Keeps references to the node and the error text, so both must outlive the reader. Readers for
  // different layers share one error text.
  Reader(const Json& node, std::string where, std::string& error)
      : node_(node), where_(std::move(where)), error_(error) {}

  bool Has(const char* key) const { return node_.contains(key); }
  // Later faults do not replace the first message. Returning false lets callers fail and return in
  // one statement.
  bool Fail(const std::string& key, const std::string& reason) {
    if (error_.empty()) error_ = where_ + (key.empty() ? "" : " \"" + key + "\"") + ": " + reason;
    return false;
  }
  // A missing key is no error and gives the fallback. A wrong type also gives the fallback but
  // records an error, so callers must check Ok() before using the results.
  float Number(const char* key, float fallback) {
    auto it = node_.find(key);
    if (it == node_.end()) return fallback;
    if (!it->is_number()) return Fail(key, "expected a number"), fallback;
    return it->get<float>();
  }
  glm::vec2 Vec2(const char* key, glm::vec2 fallback) {
    auto it = node_.find(key);
    if (it == node_.end()) return fallback;
    glm::vec2 v;
    if (!ReadVec(*it, &v.x, 2)) return Fail(key, "expected [x, y]"), fallback;
    return v;
  }
  glm::vec4 Vec4(const char* key, glm::vec4 fallback) {
    auto it = node_.find(key);
    if (it == node_.end()) return fallback;
    glm::vec4 v;
    if (!ReadVec(*it, &v.x, 4)) return Fail(key, "expected four numbers"), fallback;
    return v;
  }
  // Unlike the other readers this one requires its key; an empty list signals failure.
  std::vector<glm::vec2> Points(const char* key) {
    std::vector<glm::vec2> out;
    auto it = node_.find(key);
    if (it == node_.end() || !it->is_array() || it->size() < 2 || it->size() > kMaxPoints) {
      Fail(key, "expected a list of 2 to 256 points [x, y]");
      return out;
    }
    for (const Json& p : *it) {
      glm::vec2 v;
      if (!ReadVec(p, &v.x, 2)) {
        Fail(key, "every point must be [x, y]");
        return {};
      }
      out.push_back(v);
    }
    return out;
  }
  // Empty both for a missing key and for a bad colour; only the bad colour records an error.
  std::optional<glm::vec4> Colour(const char* key) {
    auto it = node_.find(key);
    if (it == node_.end()) return std::nullopt;
    glm::vec4 c;
    if (!ReadColour(*it, c)) {
      Fail(key, "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1");
      return std::nullopt;
    }
    return c;
  }
  static bool ReadColour(const Json& j, glm::vec4& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      // Alpha stays 1 when just three channels are given.
      c = glm::vec4(1.0f);
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[static_cast<int>(i)] = j[i].get<float>();
      }
      return true;
    }
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    c = glm::vec4(1.0f);
    // `i` steps over pairs of hex digits and `k` over channels: "#ff8000" gives 255, 128 and 0, so
    // about (1, 0.502, 0), with alpha left at 1.
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int value = 0;
      for (std::size_t d = i; d < i + 2; ++d) {
        const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(s[d])));
        const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                          : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                   : -1;
        if (digit < 0) return false;
        value = value * 16 + digit;
      }
      c[static_cast<int>(k)] = static_cast<float>(value) / 255.0f;
    }
    return true;
  }
  const Json& Node() const { return node_; }
  bool Ok() const { return error_.empty(); }

 private:
  static bool ReadVec(const Json& j, float* out, int n) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
      if (!j[static_cast<std::size_t>(i)].is_number()) return false;
      out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
  }
  const Json& node_;
  std::string where_;
  std::string& error_;
};

// --- distance functions (negative inside), pixels ---------------------------

float RoundedBox(glm::vec2 p, glm::vec2 center, glm::vec2 half, float radius) {
  // The radius cannot exceed half the shorter side: a 40 by 20 box asked for 30 gets 10.
  radius = std::min(radius, std::min(half.x, half.y));
  // `q` is measured from the box shrunk by the radius. The first term below handles points beyond
  // that inner box, the second those within it. With half (20, 10), radius 4 and a point 25 to the
  // right, q is (9, -6) and the distance is 9 + 0 - 4 = 5.
  const glm::vec2 q = glm::abs(p - center) - half + radius;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // A segment of zero length counts as the point `a` instead of dividing by zero.
  const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

// Takes the smallest squared distance to an edge and flips the sign at each edge that a horizontal
// ray from `p` crosses, so an odd number of crossings means inside. Needs at least one vertex; the
// last joins back to the first.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Measures from the nearest segment less half the width, which gives round ends and joints.
float Polyline(glm::vec2 p, const std::vector<glm::vec2>& v, float width) {
  float d = 1e9f;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) d = std::min(d, Segment(p, v[i], v[i + 1]));
  return d - width * 0.5f;
}

/// Angles in degrees clockwise from +x (screen y points down).
float Arc(glm::vec2 p, glm::vec2 c, float radius, float width, float from, float to) {
  const glm::vec2 d = p - c;
  float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
  // fmod keeps the sign of its input, so adding 360 and repeating it brings the angle into 0 to
  // 360: from 270 to 90 is -180, which becomes 180.
  const float span = std::fmod(std::fmod(to - from, 360.0f) + 360.0f, 360.0f);
  const float rel = std::fmod(std::fmod(angle - from, 360.0f) + 360.0f, 360.0f);
  // A span of 0, as from 0 to 360, draws the full ring. Outside the span the distance is to the
  // nearer end point, which gives round caps.
  if (rel <= span || span == 0.0f) return std::abs(glm::length(d) - radius) - width * 0.5f;
  auto at = [&](float deg) {
    const float r = deg * kPi / 180.0f;
    return c + radius * glm::vec2(std::cos(r), std::sin(r));
  };
  return std::min(glm::length(p - at(from)), glm::length(p - at(to))) - width * 0.5f;
}

// Alternates outer and inner vertices, 180 / points degrees apart: five points give ten vertices
// 36 degrees apart. The -90 puts the first tip at the top, since y points down.
std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int points,
                                  float rotation) {
  std::vector<glm::vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? outer : inner;
    const float a =
        (rotation - 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * kPi /
        180.0f;
    v.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return v;
}

std::vector<glm::vec2> GearPoints(glm::vec2 c, float outer, float inner, int teeth) {
  std::vector<glm::vec2> v;
  const float step = 2.0f * kPi / static_cast<float>(teeth);
  for (int i = 0; i < teeth; ++i) {
    const float a = step * static_cast<float>(i);
    // A tooth: rise, flat top, fall, flat root; the top is narrower than the
    // gap so the teeth read as trapezoids.
    const float offsets[4] = {0.0f, 0.18f, 0.42f, 0.60f};
    const float radii[4] = {inner, outer, outer, inner};
    for (int k = 0; k < 4; ++k) {
      const float t = a + offsets[k] * step;
      v.push_back(c + radii[k] * glm::vec2(std::cos(t), std::sin(t)));
    }
  }
  return v;
}

// One layer ready to draw. The distance function holds copies of its shape's numbers and points,
// so it does not depend on the JSON or on ReadShape's locals.
struct Layer {
  std::function<float(glm::vec2)> distance;
  glm::vec2 boundsMin{0.0f}, boundsMax{0.0f};  ///< for the gradient
  glm::vec4 top{1.0f}, bottom{1.0f};
  float stroke = 0.0f;
  float blur = 0.0f;
  bool erase = false;
};

bool ReadShape(Reader& r, glm::vec2 size, Layer& layer) {
  const Json& node = r.Node();
  auto shapeIt = node.find("shape");
  if (shapeIt == node.end() || !shapeIt->is_string())
    return r.Fail("shape", "missing or not a text");
  const std::string shape = shapeIt->get<std::string>();
  const glm::vec2 offset = r.Vec2("offset", glm::vec2(0.0f));
  // Takes corners without the offset and adds it. Shapes whose centre already includes the offset
  // subtract it first, or it would count twice.
  auto bounds = [&](glm::vec2 lo, glm::vec2 hi) {
    layer.boundsMin = lo + offset;
    layer.boundsMax = hi + offset;
  };
  if (shape == "rect") {
    const glm::vec4 rect = r.Vec4("rect", glm::vec4(0.0f, 0.0f, size));
    const float radius = r.Number("radius", 0.0f);
    // The rectangle is x, y, width and height, so half of the last two gives the half size.
    const glm::vec2 half = glm::vec2(rect.z, rect.w) * 0.5f;
    const glm::vec2 center = glm::vec2(rect.x, rect.y) + half + offset;
    layer.distance = [=](glm::vec2 p) { return RoundedBox(p, center, half, radius); };
    bounds({rect.x, rect.y}, glm::vec2(rect.x, rect.y) + glm::vec2(rect.z, rect.w));
  } else if (shape == "circle" || shape == "ring") {
    const glm::vec2 c = r.Vec2("center", size * 0.5f) + offset;
    const float radius = r.Number("radius", std::min(size.x, size.y) * 0.5f);
    // A negative width marks a filled circle.
    const float width = shape == "ring" ? r.Number("width", 4.0f) : -1.0f;
    layer.distance = [=](glm::vec2 p) {
      const float d = glm::length(p - c) - radius;
      // The ring lies inward from the radius: with radius 20 and width 4 the distance is 0 at 20
      // and at 16, and -2 midway at 18.
      return width < 0.0f ? d : std::abs(d + width * 0.5f) - width * 0.5f;
    };
    bounds(c - offset - radius, c - offset + radius);
  } else if (shape == "polygon" || shape == "polyline") {
    std::vector<glm::vec2> pts = r.Points("points");
    // Also catches the empty list from a failed Points, whose own message is kept.
    if (pts.size() < (shape == "polygon" ? 3u : 2u)) return r.Fail("points", "too few points");
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2& p : pts) {
      // The bounds are gathered before the point is shifted, because `bounds` adds the offset
      // itself.
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      p += offset;
    }
    bounds(lo, hi);
    if (shape == "polygon") {
      const float round = r.Number("round", 0.0f);
      // Subtracting `round` grows the outline by that many pixels and rounds its outer corners.
      layer.distance = [pts, round](glm::vec2 p) { return Polygon(p, pts) - round; };
    } else {
      const float width = r.Number("width", 4.0f);
      layer.distance = [pts, width](glm::vec2 p) { return Polyline(p, pts, width); };
    }
  } else if (shape == "arc") {
    const glm::vec2 c = r.Vec2("center", size * 0.5f) + offset;
    const float radius = r.Number("radius", std::min(size.x, size.y) * 0.4f);
    const float width = r.Number("width", 4.0f);
    const float from = r.Number("from", 0.0f), to = r.Number("to", 270.0f);
    layer.distance = [=](glm::vec2 p) { return Arc(p, c, radius, width, from, to); };
    bounds(c - offset - radius, c - offset + radius);
  } else if (shape == "star" || shape == "gear") {
    const glm::vec2 c = r.Vec2("center", size * 0.5f) + offset;
    const float outer = r.Number("outer", std::min(size.x, size.y) * 0.5f);
    const float inner = r.Number("inner", outer * 0.5f);
    const int count = static_cast<int>(
        r.Number(shape == "star" ? "points" : "teeth", shape == "star" ? 5.0f : 8.0f));
    // Checked before the vertices are built, which also limits the edges tested per pixel: 64
    // teeth make 256.
    if (count < 3 || count > 64)
      return r.Fail(shape == "star" ? "points" : "teeth", "must be 3 to 64");
    std::vector<glm::vec2> pts =
        shape == "star" ? StarPoints(c, outer, inner, count, r.Number("rotation", 0.0f))
                        : GearPoints(c, outer, inner, count);
    const float round = r.Number("round", 0.0f);
    const float hole = r.Number("hole", 0.0f);
    layer.distance = [pts, round, hole, c](glm::vec2 p) {
      const float d = Polygon(p, pts) - round;
      // Taking the larger distance cuts a disc out: at the centre with hole 6 the second term is
      // 6, which is outside.
      return hole > 0.0f ? std::max(d, hole - glm::length(p - c)) : d;
    };
    bounds(c - offset - outer, c - offset + outer);
  } else {
    return r.Fail("shape", "unknown shape \"" + shape +
                               "\" (rect, circle, ring, polygon, polyline, arc, star, gear)");
  }
  // Wrong types above only recorded an error and gave fallbacks, so they turn into a failure here.
  return r.Ok();
}

bool ReadLayer(const Json& node, std::size_t index, glm::vec2 size, Layer& layer,
               std::string& error) {
  Reader r(node, "layer " + std::to_string(index), error);
  // Must come before any key is looked up; the reader itself does not touch the node when built.
  if (!node.is_object()) return r.Fail("", "a layer must be an object");
  if (!ReadShape(r, size, layer)) return false;
  // A gradient takes precedence, and "color" is then not read at all.
  if (auto it = node.find("gradient"); it != node.end()) {
    if (!it->is_array() || it->size() != 2 || !Reader::ReadColour((*it)[0], layer.top) ||
        !Reader::ReadColour((*it)[1], layer.bottom))
      return r.Fail("gradient", "expected [top colour, bottom colour]");
  } else {
    layer.top = layer.bottom = r.Colour("color").value_or(glm::vec4(1.0f));
  }
  layer.stroke = r.Number("stroke", 0.0f);
  layer.blur = r.Number("blur", 0.0f);
  if (auto it = node.find("mode"); it != node.end()) {
    if (!it->is_string() || (*it != "over" && *it != "erase"))
      return r.Fail("mode", "expected \"over\" or \"erase\"");
    layer.erase = *it == "erase";
  }
  return r.Ok();
}

/// Share of the pixel covered by a shape at signed distance `d`: a one-pixel
/// ramp for crisp anti-aliased edges, a smooth ramp of `blur` pixels for shadows.
float Coverage(float d, float blur) {
  // Gives 1 at half a pixel inside, 0.5 on the edge and 0 at half a pixel outside.
  if (blur <= 0.0f) return std::clamp(0.5f - d, 0.0f, 1.0f);
  // The blur runs from `blur` inside the edge to `blur` outside: with 4, distances of -4, 0 and 4
  // cover 1, 0.5 and 0.
  const float t = std::clamp((d + blur) / (2.0f * blur), 0.0f, 1.0f);
  return 1.0f - t * t * (3.0f - 2.0f * t);
}

void Composite(std::vector<glm::vec4>& canvas, int w, int h, const Layer& layer) {
  // At least 1, so a flat shape such as a level line does not divide by zero.
  const float span = std::max(layer.boundsMax.y - layer.boundsMin.y, 1.0f);
  for (int y = 0; y < h; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const float t = std::clamp((py - layer.boundsMin.y) / span, 0.0f, 1.0f);
    const glm::vec4 colour = glm::mix(layer.top, layer.bottom, t);
    for (int x = 0; x < w; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, py);
      float d = layer.distance(p);
      // Keeps a band inside the edge: with stroke 3, a pixel at -1 stays at -1, while one at -5
      // becomes 2 and falls outside.
      if (layer.stroke > 0.0f) d = std::max(d, -(d + layer.stroke));
      const float cover = Coverage(d, layer.blur);
      if (cover <= 0.0f) continue;
      glm::vec4& dst = canvas[static_cast<std::size_t>(y) * w + x];
      if (layer.erase) {
        // Erasing lowers alpha and leaves the colour; the layer's own alpha sets the strength.
        dst.a *= 1.0f - cover * colour.a;
        continue;
      }
      const float a = colour.a * cover;
      // Source-over with straight alpha, so the colour sum is divided by the resulting alpha: 0.5
      // over 0.5 gives 0.75.
      const float outA = a + dst.a * (1.0f - a);
      if (outA <= 0.0f) continue;
      const glm::vec3 rgb = (glm::vec3(colour) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
      dst = glm::vec4(rgb, outA);
    }
  }
}

/// Gives fully transparent pixels the colour of their nearest visible
/// neighbour, so linear filtering at edges blends toward the shape's own
/// colour instead of toward black.
void BleedColours(std::vector<glm::vec4>& canvas, int w, int h) {
  std::vector<char> known(canvas.size());
  for (std::size_t i = 0; i < canvas.size(); ++i) known[i] = canvas[i].a > 0.002f;
  // Each pass reaches one pixel further, diagonals included, so colours spread at most four
  // pixels.
  for (int pass = 0; pass < 4; ++pass) {
    // Pixels filled in this pass are marked in the copy and become sources only in the next;
    // marking them in `known` would smear colours along the scan order.
    std::vector<char> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (known[i]) continue;
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const std::size_t j = static_cast<std::size_t>(ny) * w + nx;
            if (!known[j]) continue;
            sum += glm::vec3(canvas[j]);
            ++n;
          }
        }
        if (n == 0) continue;
        // Averages the known neighbours and keeps the alpha, so the pixel stays as transparent as
        // before.
        canvas[i] = glm::vec4(sum / static_cast<float>(n), canvas[i].a);
        next[i] = 1;
      }
    }
    known.swap(next);
  }
}

}  // namespace

// On failure `out` is untouched, but `border` may already have been written.
bool DrawRecipe(const Json& recipe, Bitmap& out, glm::vec4& border, std::string& error) {
  Reader r(recipe, "recipe", error);
  if (!recipe.is_object()) return r.Fail("", "a recipe must be an object");
  const glm::vec2 size = r.Vec2("size", glm::vec2(0.0f));
  if (!r.Ok()) return false;
  if (size.x < 1 || size.y < 1 || size.x > kMaxSide || size.y > kMaxSide)
    return r.Fail("size", "must be [w, h] of 1 to 2048 pixels");
  border = r.Vec4("border", glm::vec4(0.0f));
  if (!r.Ok()) return false;
  // Left plus right must fit the width and bottom plus top the height: 40 and 30 on a sprite 64
  // wide are refused.
  if (glm::any(glm::lessThan(border, glm::vec4(0.0f))) || border.x + border.z > size.x ||
      border.y + border.w > size.y)
    return r.Fail("border", "must be non-negative and fit inside the size");
  auto layersIt = recipe.find("layers");
  if (layersIt == recipe.end() || !layersIt->is_array() || layersIt->empty() ||
      layersIt->size() > kMaxLayers)
    return r.Fail("layers", "expected a list of 1 to 64 layers");

  std::vector<Layer> layers(layersIt->size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (!ReadLayer((*layersIt)[i], i, size, layers[i], error)) return false;
  }
  // A fractional size is cut to whole pixels, so 64.9 gives 64; the check above ensures at least
  // 1.
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  std::vector<glm::vec4> canvas(static_cast<std::size_t>(w) * h, glm::vec4(0.0f));
  // Drawn in list order, so later layers cover or erase earlier ones.
  for (const Layer& layer : layers) Composite(canvas, w, h, layer);
  BleedColours(canvas, w, h);

  out = Bitmap(w, h);
  for (std::size_t i = 0; i < canvas.size(); ++i) {
    // Colours given as number lists are not limited when read, so they are clamped here to fit a
    // byte.
    const glm::vec4 c = glm::clamp(canvas[i], 0.0f, 1.0f);
    for (int k = 0; k < 4; ++k)
      out.pixels[i * 4 + k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
  }
  return true;
}

}  // namespace rc
