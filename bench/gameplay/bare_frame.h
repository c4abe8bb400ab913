#pragma once
// The bare GL program of the gameplay bench: what any OpenGL code must do to
// draw the meshes a game frame drew, and nothing more. It keeps its own copy
// of every mesh the game uploaded (RecordingBackend hands them over) and draws
// a frame plan with one plain shader: instanced, in the plan's order, each
// view cleared to a colour, per-pixel sun and ambient light, blended batches
// blended, the overlay's and the views' coloured triangles untextured. No sky,
// no shadows, no textures, no fog, no anti-aliasing: the floor against which
// the renderer's frame is measured.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/frame_plan.h"
#include "platform/render/mesh.h"
#include "platform/render/render_backend.h"

namespace bench {

class BareFrame {
 public:
  BareFrame();
  ~BareFrame();
  BareFrame(const BareFrame&) = delete;
  BareFrame& operator=(const BareFrame&) = delete;

  void addMesh(rc::MeshId id, const rc::MeshData& mesh);
  void removeMesh(rc::MeshId id);
  /// Draws `plan` into the default framebuffer (the caller finishes and swaps).
  void draw(const rc::FramePlan& plan);

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  void drawView(const rc::ViewPlan& view);
  void drawBatch(const rc::MeshBatch& batch);
  void drawTriangles(const void* vertices, std::size_t bytes, GLsizei stride, GLsizei count,
                     bool screen);

  std::unordered_map<std::uint64_t, Mesh> meshes_;
  GLuint meshProgram_ = 0, flatProgram_ = 0, screenProgram_ = 0;
  GLuint instanceVbo_ = 0, streamVao_ = 0, streamVbo_ = 0;
  GLint viewProj_ = -1, baseColor_ = -1, flatViewProj_ = -1, screenSize_ = -1;
};

/// Forwards every call to the real backend and gives its bare frame a copy of
/// each mesh uploaded, so both draw the very same geometry. Made once the
/// window's GL context is current; the bare frame lives as long as it does.
class RecordingBackend final : public rc::RenderBackend {
 public:
  explicit RecordingBackend(std::unique_ptr<rc::RenderBackend> inner) : inner_(std::move(inner)) {}

  BareFrame& bare() { return bare_; }

  const char* name() const override { return inner_->name(); }
  void uploadMesh(rc::MeshId id, const rc::MeshData& mesh) override {
    inner_->uploadMesh(id, mesh);
    bare_.addMesh(id, mesh);
  }
  void releaseMesh(rc::MeshId id) override {
    inner_->releaseMesh(id);
    bare_.removeMesh(id);
  }
  void uploadTexture(rc::TextureId id, const rc::Image& image,
                     const rc::TextureParams& params) override {
    inner_->uploadTexture(id, image, params);
  }
  void releaseTexture(rc::TextureId id) override { inner_->releaseTexture(id); }
  void draw(const rc::FramePlan& plan, rc::FrameStats& stats) override {
    inner_->draw(plan, stats);
  }
  rc::Image readPixels() override { return inner_->readPixels(); }

 private:
  std::unique_ptr<rc::RenderBackend> inner_;
  BareFrame bare_;
};

}  // namespace bench
