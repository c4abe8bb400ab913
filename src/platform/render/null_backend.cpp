/*
 * Provides a render backend whose calls all do nothing, so the rendering path can run without a
 * GPU; drawing leaves the statistics untouched and reading pixels returns a default-constructed
 * image.
 */
#include "platform/render/render_backend.h"

namespace rc {
namespace {

class NullBackend final : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  void uploadMesh(MeshId, const MeshData&) override {}
  void releaseMesh(MeshId) override {}
  void uploadTexture(TextureId, const Image&, const TextureParams&) override {}
  void releaseTexture(TextureId) override {}
  void draw(const FramePlan&, FrameStats&) override {}
  Image readPixels() override { return {}; }
};

}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend() {
  return std::make_unique<NullBackend>();
}

}  // namespace rc
