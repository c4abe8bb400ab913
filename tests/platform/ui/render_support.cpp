/*
 * These helpers let interface tests count what the overlay batch would cost without a GPU, or draw
 * it through real OpenGL and read pixels back. The counters only read the server's current overlay
 * batch, so interface code has to fill it first. GlTarget opens a window, builds a server on it,
 * renders, and keeps the last frame in memory for pixel queries. Callers see only a
 * forward-declared RenderServer, so everything needing its full type happens here.
 */
#include "platform/ui/render_support.h"

#include "platform/render/render_server.h"
#include "platform/render/window.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rc::test {

// The deleter is a plain function pointer made here, where RenderServer is complete, so a test
// file can destroy the server knowing only its name.
std::unique_ptr<RenderServer, void (*)(RenderServer*)> MakeHeadlessRender() {
  return {RenderServer::headless().release(), [](RenderServer* s) { delete s; }};
}

int CountOverlayDraws(RenderServer& server) {
  std::vector<OverlayGpuVertex> vertices;
  std::vector<OverlayDraw> draws;
  planOverlay(server.overlay(), vertices, draws);
  return static_cast<int>(draws.size());
}

int CountOverlayTriangles(RenderServer& server) {
  return static_cast<int>(server.overlay().indices.size() / 3);
}

void ClearOverlay(RenderServer& server) {
  server.overlay().clear();
}

struct GlTarget::State {
  std::unique_ptr<Window> window;
  std::unique_ptr<RenderServer> server;
  Image last;
};

// On failure the constructor returns early and leaves the server null, so callers must check
// `error` before using any other method. Success never clears `error`, so pass in an empty string.
GlTarget::GlTarget(int width, int height, std::string& error) : state_(std::make_unique<State>()) {
  WindowOptions options;
  options.offscreen = true;
  options.width = width;
  options.height = height;
  auto window = Window::open(options);
  if (!window) {
    error = window.error();
    return;
  }
  state_->window = std::move(window.value());
  // The OpenGL backend needs a context, so the window has to be open by now.
  auto backend = makeGlBackend();
  if (!backend) {
    error = backend.error();
    return;
  }
  state_->server = std::make_unique<RenderServer>(std::move(backend.value()));
}

GlTarget::~GlTarget() {
  // The server goes first, while the window and its OpenGL context still exist. After a failed
  // constructor both resets do nothing.
  state_->server.reset();
  state_->window.reset();
}

RenderServer& GlTarget::Server() {
  return *state_->server;
}

void GlTarget::AddBackdrop() {
  RenderServer& s = *state_->server;
  Camera camera;
  camera.view = glm::lookAt(glm::vec3(0, 5, 12), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
  camera.fieldOfViewDegrees = 55.0f;
  s.createCamera(camera);
  Material ground;
  ground.baseColor = {0.35f, 0.55f, 0.3f, 1.0f};
  s.createInstance({s.createMesh(makePlane(80, 80)), s.createMaterial(ground)});
  const Color colours[3] = {
      {0.85f, 0.2f, 0.15f, 1}, {0.95f, 0.75f, 0.1f, 1}, {0.2f, 0.45f, 0.85f, 1}};
  for (int i = 0; i < 3; ++i) {
    Material m;
    m.baseColor = colours[i];
    Instance box{s.createMesh(makeBox(glm::vec3(2.0f, 1.5f, 3.5f))), s.createMaterial(m)};
    // The boxes land at x -5, 0 and 5 with z 0, -2 and -4, each one further from the camera at z
    // 12.
    box.transform = glm::translate(glm::mat4(1.0f), glm::vec3(-5.0f + 5.0f * i, 0.75f, -2.0f * i));
    s.createInstance(box);
  }
  s.light().direction = {-0.5f, -1.0f, -0.6f};
}

bool GlTarget::RenderAndSave(const std::string& path, std::string& error) {
  state_->server->render(state_->window->drawableSize());
  // Pixels are read before the swap, because the back buffer's content is undefined after it. The
  // copy is kept even when writing the PNG fails.
  state_->last = state_->server->readPixels();
  state_->window->swap();
  return writePng(state_->last, path, 1, &error);
}

glm::vec4 GlTarget::PixelAt(int x, int y) const {
  return state_->last.get(x, y);
}

}  // namespace rc::test
