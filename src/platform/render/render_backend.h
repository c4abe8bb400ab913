#pragma once
// The seam between the render server and a graphics API. The server owns all
// scene state and plans each frame; a backend keeps GPU copies of meshes and
// textures and issues the draws of a FramePlan. Two exist: OpenGL 3.3 core
// and a null one for headless runs.

#include <memory>
#include <string>

#include "platform/render/frame_plan.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"
#include "platform/render/result.h"
#include "platform/render/texture.h"

namespace rc {

/// Counts of one frame, for the program's report.
struct FrameStats {
  int drawCalls = 0;
  std::int64_t triangles = 0;
  int instancesVisible = 0;
  int instancesCulled = 0;
  int views = 0;
  double cpuMilliseconds = 0.0;    ///< planning and issuing this frame
  double frameMilliseconds = 0.0;  ///< since the previous frame started
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  virtual const char* name() const = 0;
  /// The driver draws on the CPU (llvmpipe, softpipe, SwiftShader), read from its name.
  virtual bool softwareRasteriser() const { return false; }
  virtual void uploadMesh(MeshId id, const MeshData& mesh) = 0;
  virtual void releaseMesh(MeshId id) = 0;
  /// Creates the texture or replaces its pixels and sampling.
  virtual void uploadTexture(TextureId id, const Image& image, const TextureParams& params) = 0;
  virtual void releaseTexture(TextureId id) = 0;
  /// Draws the frame; fills drawCalls and triangles. A GPU backend first
  /// waits until the previous frame is finished (so frames never queue up
  /// behind the CPU), then issues this one and sets it going, so the GPU
  /// works on it while the CPU runs the next frame.
  virtual void draw(const FramePlan& plan, FrameStats& stats) = 0;
  /// The finished frame before it is shown (empty when nothing is drawn).
  virtual Image readPixels() = 0;
};

/// Accepts every call and draws nothing: for headless runs and CPU tests.
std::unique_ptr<RenderBackend> makeNullBackend();

/// OpenGL 3.3 core on the current context (made by Window), which must stay
/// open until the backend is destroyed. Fails with a plain message when the
/// context is older than 3.3.
LoadResult<std::unique_ptr<RenderBackend>> makeGlBackend();

}  // namespace rc
