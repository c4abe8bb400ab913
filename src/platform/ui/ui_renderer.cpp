/*
 * Copies the atlas into a server texture when its version has moved on, then turns each draw
 * command into an overlay batch with its own vertices and indices. The texture is brought up to
 * date before any triangles are added, because their uvs refer to the current atlas layout.
 */
#include "platform/ui/ui_renderer.h"

#include "platform/render/render_server.h"

namespace rc {

struct UiRenderer::State {
  TextureId texture;
  std::uint64_t uploadedVersion = 0;
  // Scratch of one command, kept for its memory so a frame allocates nothing.
  std::vector<OverlayVertex> vertices;
  std::vector<std::uint32_t> indices;
};

UiRenderer::UiRenderer(RenderServer& server) : server_(server), state_(std::make_unique<State>()) {}

// The texture is released through the server, so the server must outlive this object.
UiRenderer::~UiRenderer() {
  if (state_->texture.valid()) server_.destroyTexture(state_->texture);
}

glm::ivec2 UiRenderer::LastFrameSize() const {
  return server_.lastPlan().size;
}

void UiRenderer::Submit(const DrawList& list, const UiAtlas& atlas) {
  if (state_->uploadedVersion != atlas.Version() || !state_->texture.valid()) {
    const Bitmap& bitmap = atlas.Pixels();
    Image image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.pixels = bitmap.pixels;
    const TextureParams params{TextureFilter::Linear, false, TextureWrap::Clamp};
    if (state_->texture.valid()) {
      server_.updateTexture(state_->texture, image, params);
    } else {
      state_->texture = server_.createTexture(image, params);
    }
    state_->uploadedVersion = atlas.Version();
  }
  OverlayBatch& overlay = server_.overlay();
  for (const UiCommand& cmd : list.commands) {
    // Every command's indices are rebased onto the vertices they use, which
    // the draw list keeps contiguous per command.
    std::uint32_t lo = UINT32_MAX, hi = 0;
    // For indices 8, 9, 10, 8, 10, 11 this finds lo 8 and hi 11: four vertices are copied and the
    // indices become 0, 1, 2, 0, 2, 3.
    for (std::uint32_t i = cmd.indexOffset; i < cmd.indexOffset + cmd.indexCount; ++i) {
      lo = std::min(lo, list.indices[i]);
      hi = std::max(hi, list.indices[i]);
    }
    state_->vertices.clear();
    for (std::uint32_t v = lo; v <= hi; ++v) {
      const UiVertex& src = list.vertices[v];
      state_->vertices.push_back({src.position, src.uv, src.color});
    }
    std::vector<std::uint32_t>& indices = state_->indices;
    indices.assign(list.indices.begin() + cmd.indexOffset,
                   list.indices.begin() + cmd.indexOffset + cmd.indexCount);
    for (std::uint32_t& i : indices) i -= lo;
    // The clip arrives as two corners and leaves as a corner and a size: 100, 50, 300, 200 becomes
    // x 100, y 50, width 200, height 150.
    const RectF clip{cmd.clip.x, cmd.clip.y, cmd.clip.z - cmd.clip.x, cmd.clip.w - cmd.clip.y};
    overlay.addTriangles(state_->vertices, indices, state_->texture, clip);
  }
}

}  // namespace rc
