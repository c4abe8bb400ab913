/*
 * Replays a frame plan with plain OpenGL: meshes uploaded earlier sit in a table keyed by id, and
 * the plan's batches look them up there. A frame uploads its instances once, then clears and fills
 * each view's viewport, and lays the overlay over the whole window last. The instance buffer must
 * be filled before a view is drawn, while the stream buffer is refilled for each set of coloured
 * triangles. Construction, destruction and drawing all call GL, so the context must be current for
 * them.
 */
#include "bare_frame.h"

#include <cstddef>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "support/gl_program.h"

namespace bench {
namespace {

// The mat4 at location 4 takes locations 4 to 7, one per column, which is why the tint sits at 8.
// addMesh and drawBatch set up these same numbers by hand, so they must change together.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
uniform vec4 uBaseColor;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vNormal = mat3(iModel) * aNormal;
  vColor = uBaseColor * aColor * iTint;
  gl_Position = uViewProj * iModel * vec4(aPosition, 1.0);
})";
// Brightness runs from 0.35 facing away from the light to about 1 facing it; a normal pointing
// straight up gives 0.35 + 0.65 * 0.8 = 0.87.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float ndl = max(dot(normalize(vNormal), vec3(0.4, 0.8, 0.45)), 0.0);
  fragColor = vec4(vColor.rgb * (0.35 + 0.65 * ndl), vColor.a);
})";
// There is no model matrix here: positions arrive already in world space. Colour stays at location
// 2 so that drawTriangles can serve this program and the screen one alike.
const char* kFlatVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
})";

// Generation fills the high 32 bits and index the low: generation 2, index 5 gives
// 0x0000000200000005. A reused index with a new generation is therefore a different entry. The
// widening must come before the shift.
std::uint64_t key(rc::MeshId id) {
  return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
}

}  // namespace

BareFrame::BareFrame() {
  meshProgram_ = LinkProgram(kMeshVs, kMeshFs);
  flatProgram_ = LinkProgram(kFlatVs, kVertexColorFragment);
  screenProgram_ = LinkProgram(kScreenColorVertex, kVertexColorFragment);
  viewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
  baseColor_ = glGetUniformLocation(meshProgram_, "uBaseColor");
  flatViewProj_ = glGetUniformLocation(flatProgram_, "uViewProj");
  screenSize_ = glGetUniformLocation(screenProgram_, "uScreen");
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
}

BareFrame::~BareFrame() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  glDeleteProgram(meshProgram_);
  glDeleteProgram(flatProgram_);
  glDeleteProgram(screenProgram_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteVertexArrays(1, &streamVao_);
}

void BareFrame::addMesh(rc::MeshId id, const rc::MeshData& mesh) {
  // Frees the GL objects of an earlier upload under this id, which would leak when the entry is
  // overwritten below.
  removeMesh(id);
  struct Vertex {
    glm::vec3 position, normal;
    glm::vec4 color;
  };
  std::vector<Vertex> vertices(mesh.vertexCount());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // Missing normals point up and missing colours are white, which leaves the shader's colour
    // product unchanged.
    vertices[i] = {mesh.positions[i],
                   i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0),
                   i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f)};
  }
  Mesh m;
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  // The vertex array records this binding, so drawBatch gets the indices just by binding the
  // array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  // Divisor 1 advances these once per instance instead of per vertex. Their pointers are left to
  // drawBatch, since the offset differs with each batch.
  for (GLuint loc = 4; loc <= 8; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  meshes_[key(id)] = m;
}

void BareFrame::removeMesh(rc::MeshId id) {
  auto it = meshes_.find(key(id));
  // An unknown id is normal here: addMesh calls this on a first upload too.
  if (it == meshes_.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  meshes_.erase(it);
}

void BareFrame::drawBatch(const rc::MeshBatch& b) {
  auto it = meshes_.find(key(b.mesh));
  if (it == meshes_.end()) return;
  glUniform4fv(baseColor_, 1, glm::value_ptr(glm::vec4(b.material.baseColor)));
  glBindVertexArray(it->second.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // The batch's first instance is reached by moving the attribute pointers: with first = 3, column
  // 2 starts at 3 * sizeof(InstanceGpu) + 32 bytes. This relies on the matrix being the first
  // member of InstanceGpu.
  const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(rc::InstanceGpu);
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(rc::InstanceGpu),
                          reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(rc::InstanceGpu),
                        reinterpret_cast<void*>(base + offsetof(rc::InstanceGpu, tint)));
  // Culling is set both ways because the state persists from the batch before.
  if (b.material.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(b.count));
}

// Coloured triangles streamed this frame: positions (3D in a view, pixels on
// the screen) then an RGBA colour at a fixed offset in each vertex.
void BareFrame::drawTriangles(const void* vertices, std::size_t bytes, GLsizei stride,
                              GLsizei count, bool screen) {
  if (count == 0) return;
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, screen ? 2 : 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(2);
  const std::size_t colorOffset =
      screen ? offsetof(rc::OverlayGpuVertex, color) : offsetof(rc::ColorVertex, color);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(colorOffset));
  glDrawArrays(GL_TRIANGLES, 0, count);
}

void BareFrame::drawView(const rc::ViewPlan& view) {
  glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
  // glClear ignores the viewport but obeys the scissor; without it each view would wipe the ones
  // already drawn.
  glEnable(GL_SCISSOR_TEST);
  glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
  glClearColor(0.7f, 0.8f, 0.9f, 1.0f);
  // Depth writes must be on here, or glClear leaves the depth buffer untouched.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // A mirroring view matrix (negative determinant, as from a scale of -1 on one axis) reverses the
  // winding on screen, so the front face flips with it.
  glFrontFace(glm::determinant(glm::mat3(view.view)) < 0.0f ? GL_CW : GL_CCW);
  const glm::mat4 viewProj = view.projection * view.view;
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  for (const rc::MeshBatch& b : view.opaque) drawBatch(b);
  for (const rc::MeshBatch& b : view.outlined) drawBatch(b);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the opaque depth but do not write it, so they cannot
  // hide one another.
  glDepthMask(GL_FALSE);
  for (const rc::MeshBatch& b : view.transparent) drawBatch(b);
  // Lines, texts and particles, as the plan's indices pick them out.
  std::vector<rc::ColorVertex> colored;
  colored.reserve(view.colorIndices.size());
  for (std::uint32_t i : view.colorIndices) colored.push_back(view.colorVertices[i]);
  glUseProgram(flatProgram_);
  glUniformMatrix4fv(flatViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glDisable(GL_CULL_FACE);
  drawTriangles(colored.data(), colored.size() * sizeof(rc::ColorVertex), sizeof(rc::ColorVertex),
                static_cast<GLsizei>(colored.size()), false);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void BareFrame::draw(const rc::FramePlan& plan) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(plan.instances.size() * sizeof(rc::InstanceGpu)),
               plan.instances.data(), GL_STREAM_DRAW);
  glCullFace(GL_BACK);
  for (std::size_t i = 0; i < plan.viewCount; ++i) drawView(plan.views[i]);
  // The scissor still holds the last view's rectangle and would clip the overlay to it.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, plan.size.x, plan.size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(screenProgram_);
  glUniform2f(screenSize_, static_cast<float>(plan.size.x), static_cast<float>(plan.size.y));
  drawTriangles(
      plan.overlayVertices.data(), plan.overlayVertices.size() * sizeof(rc::OverlayGpuVertex),
      sizeof(rc::OverlayGpuVertex), static_cast<GLsizei>(plan.overlayVertices.size()), true);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace bench
