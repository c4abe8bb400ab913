#pragma once
// Render-side helpers for the interface tests. They live in their own file
// because the render layer's Color and the content layer's Color cannot meet
// in one translation unit.

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace rc {
class RenderServer;
}

namespace rc::test {

std::unique_ptr<RenderServer, void (*)(RenderServer*)> MakeHeadlessRender();
/// Draw calls the overlay batch as it stands would take (planOverlay).
int CountOverlayDraws(RenderServer& server);
/// Triangles in the overlay batch as it stands.
int CountOverlayTriangles(RenderServer& server);
void ClearOverlay(RenderServer& server);

/// An offscreen OpenGL window and a render server drawing into it.
class GlTarget {
 public:
  /// Empty `error` on success.
  GlTarget(int width, int height, std::string& error);
  ~GlTarget();
  RenderServer& Server();
  /// A camera over a ground with a few boxes and the sky, so the overlay is
  /// seen over a 3D scene as in the game.
  void AddBackdrop();
  /// Renders the frame (3D scene, then the overlay) and writes it as PNG.
  bool RenderAndSave(const std::string& path, std::string& error);
  /// RGBA of a pixel of the last frame saved, origin top-left.
  glm::vec4 PixelAt(int x, int y) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace rc::test
