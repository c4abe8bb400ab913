/*
 * Places a laid-out text in the world as textured quads. Layout pixels are shifted for alignment
 * and anchor, scaled to metres, then laid along two axes taken from the transform or, for a
 * billboard, from the camera. Everything is appended, so several texts can share one pair of
 * buffers.
 */
#include "platform/render/text.h"

namespace rc {

void appendTextQuads(const TextMesh& text, const TextLayout& layout, float lineHeightPixels,
                     glm::vec3 right, glm::vec3 up, std::vector<ColorVertex>& vertices,
                     std::vector<std::uint32_t>& indices) {
  if (layout.quads.empty() || lineHeightPixels <= 0.0f) return;
  // The early return keeps this from dividing by zero. A size of 0.5 with 32-pixel lines gives
  // 1/64 metre per pixel.
  const float metresPerPixel = text.size / lineHeightPixels;
  const float alignX = text.align == TextAlign::Left     ? 0.0f
                       : text.align == TextAlign::Center ? -0.5f * layout.width
                                                         : -layout.width;
  const float anchorY = text.anchor == TextAnchor::Top      ? 0.0f
                        : text.anchor == TextAnchor::Middle ? -0.5f * layout.height
                                                            : -layout.height;
  glm::vec3 axisX = glm::vec3(text.transform[0]);
  glm::vec3 axisY = glm::vec3(text.transform[1]);
  const glm::vec3 origin = glm::vec3(text.transform[3]);
  if (text.billboard) {
    // Only the axis length survives, so a billboard keeps its scale but loses its rotation.
    axisX = right * glm::length(axisX);
    axisY = up * glm::length(axisY);
  }
  // Layout pixels run y-down; the world's text lines stack down -Y.
  auto place = [&](float px, float py) {
    return origin + axisX * ((px + alignX) * metresPerPixel) -
           axisY * ((py + anchorY) * metresPerPixel);
  };
  for (const GlyphQuad& q : layout.quads) {
    // Taken before the corners are pushed: with 8 vertices already present the quad's indices are
    // 8, 9, 10, 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width,
                y1 = q.rect.y + q.rect.height;
    const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.width, v1 = q.uv.y + q.uv.height;
    vertices.push_back({place(x0, y1), {u0, v1}, text.color});
    vertices.push_back({place(x1, y1), {u1, v1}, text.color});
    vertices.push_back({place(x1, y0), {u1, v0}, text.color});
    vertices.push_back({place(x0, y0), {u0, v0}, text.color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace rc
