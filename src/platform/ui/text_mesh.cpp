/*
 * Appends one textured quad per glyph and pass to a mesh. EmitText adds one shifted pass for a
 * shadow or eight for an outline, then the text itself last so that it lies on top. EmitPass stops
 * at the first glyph the atlas cannot supply, and the quads added before it stay in the mesh.
 */
#include "platform/ui/text_mesh.h"

namespace rc {
namespace {

bool EmitPass(UiMesh& mesh, const TextLayoutResult& layout, glm::vec2 offset,
              const glm::vec4* fixed, glm::vec4 base, UiAtlas& atlas) {
  for (const LaidGlyph& g : layout.glyphs) {
    auto uv = atlas.GlyphUv(g.glyph);
    if (!uv) return false;
    glm::vec4 color = base;
    if (fixed) {
      color = *fixed;
    } else if (g.color != kTextBaseColor) {
      // A tag's colour keeps its own RGB but fades with the text: alpha 1 under a text alpha of
      // 0.5 gives 0.5.
      color = glm::vec4(glm::vec3(g.color), g.color.a * base.a);
    }
    mesh.AddQuad({g.rect.min + offset, g.rect.max + offset}, *uv, color);
  }
  return true;
}

}  // namespace

bool EmitText(UiMesh& mesh, const TextLayoutResult& layout, glm::vec2 offset, const TextLook& look,
              UiAtlas& atlas) {
  const glm::vec4 effect(glm::vec3(look.effectColor), look.effectColor.a * look.color.a);
  const glm::vec2 d = look.effectDistance;
  if (look.effect == 1 && !EmitPass(mesh, layout, offset + d, &effect, look.color, atlas))
    return false;
  if (look.effect == 2) {
    // Eight copies around the glyphs close the gaps a four-way outline
    // leaves at diagonals on thick strokes.
    const glm::vec2 dirs[8] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1},
                               {1, 0}, {-1, 0}, {0, 1},  {0, -1}};
    for (const glm::vec2& dir : dirs) {
      if (!EmitPass(mesh, layout, offset + dir * glm::abs(d), &effect, look.color, atlas))
        return false;
    }
  }
  return EmitPass(mesh, layout, offset, nullptr, look.color, atlas);
}

}  // namespace rc
