// The OpenGL 3.3 core backend: keeps meshes and textures on the GPU and draws
// a FramePlan. All GL calls of the render server are in this file.

#include <epoxy/gl.h>

#include <algorithm>

#include <cstddef>
#include <future>
#include <string>
#include <unordered_map>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_post_fx.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/render_backend.h"

namespace rc {
namespace {

// One interleaved vertex as it lies in the buffer: 12 + 12 + 8 + 4 = 36 bytes. The attribute
// pointers in makeGpuMesh() take stride and offsets from this struct.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  std::uint8_t color[4];
};

GLuint compileShader(GLenum type, const std::string& defines, const char* body,
                     std::string& error) {
  const GLuint shader = glCreateShader(type);
  // The four strings are compiled as one text. GLSL wants the version line ahead of the other
  // code, and the defines must come before the code that tests them.
  const char* sources[] = {glsl::kVersion, defines.c_str(), glsl::kCommon, body};
  glShaderSource(shader, 4, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Owns one GL program and remembers its uniform locations. The destructor deletes the id, so a
// Program stays in place as a member or behind a unique_ptr; two copies would delete the same id.
class Program {
 public:
  bool build(const char* name, const char* vertex, const char* fragment, std::string& error,
             const std::string& defines = {}) {
    std::string why;
    const GLuint vs = compileShader(GL_VERTEX_SHADER, defines, vertex, why);
    // The fragment shader is tried after the vertex shader has compiled, so `why` holds the first
    // error, and on failure the vertex shader is the one that may be left to delete.
    const GLuint fs = vs ? compileShader(GL_FRAGMENT_SHADER, defines, fragment, why) : 0;
    if (!vs || !fs) {
      error = fmt::format("shader '{}' does not compile: {}", name, why);
      if (vs) glDeleteShader(vs);
      return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048];
      glGetProgramInfoLog(id_, sizeof log, nullptr, log);
      error = fmt::format("shader '{}' does not link: {}", name, log);
      return false;
    }
    return true;
  }
  ~Program() {
    if (id_) glDeleteProgram(id_);
  }

  void use() const { glUseProgram(id_); }
  bool valid() const { return id_ != 0; }
  /// The view whose uniforms this program holds (a variant is set up once per view).
  std::uint64_t viewStamp = 0;
  /// `name` is a string literal: its address is the cache key, so looking a
  /// uniform up neither hashes nor copies the text.
  GLint at(const char* name) {
    auto it = locations_.find(name);
    if (it == locations_.end())
      it = locations_.emplace(name, glGetUniformLocation(id_, name)).first;
    // A name without an active uniform gives -1, which is cached like a real location. GL ignores
    // writes to -1, so callers can set the same uniforms on variants that do not use them all.
    return it->second;
  }
  // glUniform* writes to the program in use, whichever object it belongs to, so the setters need a
  // use() first. The values then stay in the program until they are set again.
  void set(const char* n, int v) { glUniform1i(at(n), v); }
  void set(const char* n, float v) { glUniform1f(at(n), v); }
  void set(const char* n, glm::vec2 v) { glUniform2fv(at(n), 1, glm::value_ptr(v)); }
  void set(const char* n, glm::vec3 v) { glUniform3fv(at(n), 1, glm::value_ptr(v)); }
  void set(const char* n, glm::vec4 v) { glUniform4fv(at(n), 1, glm::value_ptr(v)); }
  void set(const char* n, const glm::mat4& m) {
    glUniformMatrix4fv(at(n), 1, GL_FALSE, glm::value_ptr(m));
  }

 private:
  GLuint id_ = 0;
  std::unordered_map<const char*, GLint> locations_;
};

// Approximates sRGB decoding with a 2.2 power: 0.5 becomes about 0.22. Negative channels are
// raised to 0 first because pow of a negative base is undefined; alpha is dropped.
glm::vec3 toLinear(Color c) {
  return glm::pow(glm::max(glm::vec3(c), glm::vec3(0.0f)), glm::vec3(2.2f));
}

// Packs an id into one map key, generation in the upper half: index 5 of generation 2 gives
// 0x0000000200000005. Ids that share an index but not a generation thus get separate GPU objects.
template <class Id>
std::uint64_t idKey(Id id) {
  return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

// The two flags are what setMipFiltering() needs to choose a filter again when the quality
// changes, after the TextureParams of the upload are gone.
struct GpuTexture {
  GLuint id = 0;
  bool mipmaps = false;
  bool linear = false;
};

// Interleaves the mesh's arrays and uploads them into a new vertex array and two buffers that the
// caller must delete. Attributes a mesh lacks, or has too few of, are filled in: normal up, uv 0,
// white. Vertex array 0 is bound on return.
GpuMesh makeGpuMesh(const MeshData& mesh) {
  std::vector<MeshVertex> vertices(mesh.vertexCount());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    MeshVertex& v = vertices[i];
    v.position = mesh.positions[i];
    v.normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    v.uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1.0f);
    for (int k = 0; k < 4; ++k) {
      // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 gives 127.5 + 0.5 = 128.
      // The clamp keeps values outside 0..1 from overflowing the byte.
      v.color[k] = static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // Locations 4 to 8 advance once per instance: four matrix columns and the tint. Their pointers
  // are not set here because they depend on where a batch starts; bindInstances() sets them before
  // each instanced draw.
  for (GLuint loc = 4; loc <= 8; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  return m;
}

// The sky dome: a sphere with many rings (so the per-vertex gradient stays
// smooth near the horizon) cut off 12 degrees below the horizon, where the
// gradient has reached the ground colour; the cleared colour shows below.
MeshData makeSkyDome() {
  MeshData sphere = makeSphere(1.0f, 32, 48);
  const float cut = -std::sin(glm::radians(12.0f));
  std::vector<std::uint32_t> kept;
  for (std::size_t t = 0; t + 2 < sphere.indices.size(); t += 3) {
    const std::uint32_t* tri = &sphere.indices[t];
    const bool below = sphere.positions[tri[0]].y < cut && sphere.positions[tri[1]].y < cut &&
                       sphere.positions[tri[2]].y < cut;
    // A triangle goes when its three corners are below the cut; one that straddles the cut stays
    // whole, so no gap opens above it.
    if (!below) kept.insert(kept.end(), tri, tri + 3);
  }
  sphere.indices = std::move(kept);
  return sphere;
}

// The offscreen colour + depth/stencil target the 3D scene is drawn into when
// edges are smoothed: multisampled and resolved into the window, or (where
// multisampling costs too much) a plain texture the edge-smoothing pass reads.
struct SceneTarget {
  enum class Kind { None, Multisampled, Smoothed };
  // GL's framebuffer 0 is the window, so with kind None `fbo` can be bound like that of a real
  // target. Multisampled fills `color`, Smoothed fills `colorTexture`; both have `depth`.
  GLuint fbo = 0, color = 0, colorTexture = 0, depth = 0;
  glm::ivec2 size{0};
  Kind kind = Kind::None;
  int samples = 0;

  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (colorTexture) glDeleteTextures(1, &colorTexture);
    if (depth) glDeleteRenderbuffers(1, &depth);
    *this = {};
  }
};

// A depth texture the sun's view is drawn into, with its framebuffer.
struct ShadowMap {
  GLuint fbo = 0, texture = 0;
  void make(int size);
  void release();
};

// A view's shadow maps: the still casters' map, kept from frame to frame, and
// the one the frame reads, which has the moving casters drawn over a copy.
struct ViewShadow {
  ShadowMap still, frame;
  int size = 0;
  std::uint64_t stillKey = 0;         ///< of the casters drawn into `still`
  glm::ivec2 movedLo{0}, movedHi{0};  ///< texels where `frame` differs from `still`
};

// Mesa's llvmpipe and softpipe and Google's SwiftShader draw on the CPU.
bool driverRasterisesOnCpu() {
  // GL_RENDERER may hold more than the bare name, hence the substring search. It needs a current
  // context; without a string the driver counts as a GPU.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return false;
  const std::string name = renderer;
  for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader"}) {
    if (name.find(cpu) != std::string::npos) return true;
  }
  return false;
}

// True when the view's 3x3 part flips handedness. A pure rotation has determinant 1; with a factor
// of diag(1, 1, -1) it becomes -1.
bool mirroredView(const ViewPlan& view) {
  return glm::determinant(glm::mat3(view.view)) < 0.0f;
}

// Holds the GPU copies of meshes and textures by id and turns a FramePlan into GL calls. draw()
// waits for the frame before, uploads the plan's instances in one buffer, picks the target for the
// 3D scene, draws the views in order, brings the scene into the window and puts the overlay on
// top. The passes of a view hand GL state on to one another: they leave depth writes on, blending
// and stencil test off and the stencil mask open. The context init() ran with must be current for
// the other calls too.
class GlBackend final : public RenderBackend {
 public:
  bool init(std::string& error);
  ~GlBackend() override;

  const char* name() const override { return "opengl"; }
  bool softwareRasteriser() const override { return software_; }
  void uploadMesh(MeshId id, const MeshData& mesh) override;
  void releaseMesh(MeshId id) override;
  void uploadTexture(TextureId id, const Image& image, const TextureParams& params) override;
  void releaseTexture(TextureId id) override;
  void draw(const FramePlan& plan, FrameStats& stats) override;
  Image readPixels() override;

 private:
  void prepareTarget(const FramePlan& plan);
  void finishScene(const FramePlan& plan);
  void drawView(const FramePlan& plan, const ViewPlan& view, std::size_t viewIndex);
  void drawShadowMap(const ShadowPass& shadow, std::size_t viewIndex);
  void drawCasters(const std::vector<MeshBatch>& casters);
  void clearView(const FramePlan& plan, const ViewPlan& view);
  Program* litProgram(std::uint32_t variant);
  void setViewUniforms(Program& p, const FramePlan& plan, const ViewPlan& view);
  void drawMeshBatch(const FramePlan& plan, const ViewPlan& view, const MeshBatch& b);
  void drawOutlines(const ViewPlan& view);
  void drawSky(const FramePlan& plan, const ViewPlan& view);
  void uploadCloudNoise();
  void drawColorBatches(const ViewPlan& view, const std::vector<ColorBatch>& batches);
  void uploadColorGeometry(const ViewPlan& view);
  void drawOverlay(const FramePlan& plan);
  void bindInstances(std::uint32_t first);
  void waitForPreviousFrame();
  void bindTexture(GLenum unit, TextureId id);
  void applyMipFiltering(const QualityLevel& quality);
  void setMipFiltering(const GpuTexture& t);
  void countDraw(std::int64_t triangles) {
    ++stats_->drawCalls;
    stats_->triangles += triangles;
  }

  // Variant bits of the mesh shader.
  static constexpr std::uint32_t kTexture = 1, kLit = 2, kShadows = 4, kWidePcf = 8, kSpecular = 16,
                                 kVertexLight = 32;

  std::unordered_map<std::uint32_t, std::unique_ptr<Program>> litVariants_;
  Program depth_, outline_, sky_, skyClouds_, sun_, sunClouds_, color_, overlay_, edgeSmooth_;
  GLuint cloudNoise_ = 0;               ///< uploaded when the sky is first drawn
  std::future<Image> cloudNoiseImage_;  ///< the noise being made, until then
  GpuMesh skyDome_;
  std::uint64_t viewStamp_ =
      0;  ///< counts views drawn, to know which variants hold this view's uniforms
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  GLuint white_ = 0;
  GLuint instanceVbo_ = 0;
  GLuint colorVao_ = 0, colorVbo_ = 0, colorIbo_ = 0;
  GLuint overlayVao_ = 0, overlayVbo_ = 0;
  GLuint emptyVao_ = 0;              ///< for draws whose vertices come from gl_VertexID
  std::vector<ViewShadow> shadows_;  ///< by view
  // Set by drawShadowMap() and not reset afterwards, so it can belong to an earlier view; its
  // readers also check view.shadow.enabled.
  GLuint shadowTex_ = 0;             ///< the shadow map the view being drawn reads
  SceneTarget target_;
  float maxAnisotropy_ = 1.0f;
  bool software_ = false;  ///< the driver rasterises on the CPU
  GlPostFx postFx_;
  bool postFxReady_ = false;  ///< its shaders built
  // How mipmapped textures are sampled now; set from the quality level.
  int anisotropy_ = 1;
  bool trilinear_ = true;
  glm::ivec2 lastSize_{0};
  // Points to the caller's stats during draw() and is null otherwise; countDraw() dereferences it,
  // so the drawing methods cannot run outside draw().
  FrameStats* stats_ = nullptr;
  GLsync frameDone_ = nullptr;  ///< signalled when the GPU has finished the last frame drawn
};

// Builds the fixed programs, buffers and vertex arrays. If one of these programs fails, it returns
// false with `error` set and leaves the cleaning up to the destructor. Post-processing is
// optional: without it the backend still runs and postFxReady_ stays false.
bool GlBackend::init(std::string& error) {
  // The mesh variants are built when a frame first draws with one: the first
  // frame, a loading screen, draws none, and is shown sooner for it.
  if (!depth_.build("depth", glsl::kDepthVertex, glsl::kDepthFragment, error) ||
      !outline_.build("outline", glsl::kOutlineVertex, glsl::kFlatFragment, error) ||
      !sky_.build("sky", glsl::kSkyVertex, glsl::kSkyFragment, error) ||
      !skyClouds_.build("sky with clouds", glsl::kSkyVertex, glsl::kSkyFragment, error,
                        "#define CLOUDS\n") ||
      !sun_.build("sun", glsl::kSunVertex, glsl::kSunFragment, error) ||
      !sunClouds_.build("sun behind clouds", glsl::kSunVertex, glsl::kSunFragment, error,
                        "#define CLOUDS\n") ||
      !color_.build("color", glsl::kColorVertex, glsl::kColorFragment, error) ||
      !overlay_.build("overlay", glsl::kOverlayVertex, glsl::kOverlayFragment, error) ||
      !edgeSmooth_.build("edge smoothing", glsl::kScreenVertex, glsl::kEdgeSmoothFragment, error)) {
    return false;
  }
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Has to be known before the anisotropy query: on a CPU rasteriser maxAnisotropy_ stays 1, and
  // setMipFiltering() then leaves the anisotropy setting alone, whatever the quality level says.
  software_ = driverRasterisesOnCpu();
  std::string postFxError;
  postFxReady_ = postFx_.init(postFxError);
  if (!postFxReady_) spdlog::warn("renderer: no post-processing: {}", postFxError);
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") && !software_) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
  }

  glGenBuffers(1, &instanceVbo_);
  // The core profile refuses to draw without a vertex array bound, even when a shader reads no
  // attributes.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorVbo_);
  glGenBuffers(1, &colorIbo_);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, colorIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<void*>(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                        reinterpret_cast<void*>(offsetof(ColorVertex, color)));

  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  const GLsizei stride = sizeof(OverlayGpuVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayGpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayGpuVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayGpuVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayGpuVertex, clip)));
  glBindVertexArray(0);

  skyDome_ = makeGpuMesh(makeSkyDome());
  // The clouds' noise takes longer to make than the rest of the set-up, and
  // the first frames (the loading screen) show no sky: it is made meanwhile.
  cloudNoiseImage_ = std::async(std::launch::async, [] { return makeNoiseImage(512, 4, 6, 11); });
  // Sampler units are program state, so setting them once is enough. The programs here read unit
  // 0; the mesh variants also get unit 1, for the shadow map, in litProgram().
  for (Program* p : {&skyClouds_, &sunClouds_}) {
    p->use();
    p->set("uCloudNoise", 0);
  }
  color_.use();
  color_.set("uTexture", 0);
  overlay_.use();
  overlay_.set("uTexture", 0);
  edgeSmooth_.use();
  edgeSmooth_.set("uScene", 0);
  return true;
}

// Deletes the bare GL names by hand; the Program members delete their own ids afterwards, so the
// context must stay current until the members are gone. If the noise thread is still running, the
// future from std::async waits for it in its destructor.
GlBackend::~GlBackend() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  if (cloudNoise_) glDeleteTextures(1, &cloudNoise_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &colorVao_);
  glDeleteBuffers(1, &colorVbo_);
  glDeleteBuffers(1, &colorIbo_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteBuffers(1, &overlayVbo_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &skyDome_.vao);
  glDeleteBuffers(1, &skyDome_.vbo);
  glDeleteBuffers(1, &skyDome_.ibo);
  for (ViewShadow& s : shadows_) {
    s.still.release();
    s.frame.release();
  }
  target_.release();
  if (frameDone_) glDeleteSync(frameDone_);
}

void GlBackend::uploadMesh(MeshId id, const MeshData& mesh) {
  releaseMesh(id);
  meshes_[idKey(id)] = makeGpuMesh(mesh);
}

void GlBackend::releaseMesh(MeshId id) {
  auto it = meshes_.find(idKey(id));
  if (it == meshes_.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  meshes_.erase(it);
}

// Levels 1.. of the bound texture, halved on the CPU down to one pixel (see halfSize).
void uploadMipLevels(const Image& image) {
  Image level = halfSize(image);
  for (GLint i = 1;; ++i) {
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.pixels.data());
    // GL treats a mipmapped texture as complete once its levels run down to 1x1; with levels
    // missing it would not sample properly. From 4x4 this uploads 2x2 as level 1 and 1x1 as level
    // 2.
    if (level.width == 1 && level.height == 1) break;
    level = halfSize(level);
  }
}

void GlBackend::uploadTexture(TextureId id, const Image& image, const TextureParams& params) {
  // Uploading under a known id keeps its GL name and replaces pixels and parameters. An id seen
  // for the first time gets a zeroed entry from operator[] and then a name.
  GpuTexture& t = textures_[idKey(id)];
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (image.empty()) {
    const std::uint8_t magenta[4] = {255, 0, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
  }
  t.linear = params.filter == TextureFilter::Linear;
  t.mipmaps = params.mipmaps && !image.empty();
  if (t.mipmaps) uploadMipLevels(image);
  setMipFiltering(t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = params.wrap == TextureWrap::Repeat   ? GL_REPEAT
                     : params.wrap == TextureWrap::Mirror ? GL_MIRRORED_REPEAT
                                                          : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// The minifying filter of the bound texture `t`. Anisotropic taps and the
// blend between mip levels are the costliest part of a texture lookup on a
// software rasteriser, so the quality level decides them.
void GlBackend::setMipFiltering(const GpuTexture& t) {
  // Without mipmaps the filter must not name a mip level, or the texture would be incomplete. With
  // them, nearest sampling stays nearest, and linear sampling blends two levels when trilinear_ is
  // set or else takes the closest one.
  GLint minFilter = t.linear ? GL_LINEAR : GL_NEAREST;
  if (t.mipmaps) {
    minFilter = !t.linear    ? GL_NEAREST_MIPMAP_NEAREST
                : trilinear_ ? GL_LINEAR_MIPMAP_LINEAR
                             : GL_LINEAR_MIPMAP_NEAREST;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  if (t.mipmaps && t.linear && maxAnisotropy_ > 1.0f) {
    // The level asks and the driver limits: 8 taps with a driver maximum of 16 stay 8, with a
    // maximum of 4 they become 4.
    const float taps = std::clamp(static_cast<float>(anisotropy_), 1.0f, maxAnisotropy_);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, taps);
  }
}

void GlBackend::applyMipFiltering(const QualityLevel& quality) {
  // Filters are stored in the texture objects, so a quality change has to visit the mipmapped
  // ones. The early return keeps ordinary frames from rebinding them; textures uploaded later read
  // the two members directly.
  if (quality.anisotropy == anisotropy_ && quality.trilinear == trilinear_) return;
  anisotropy_ = quality.anisotropy;
  trilinear_ = quality.trilinear;
  for (const auto& [key, t] : textures_) {
    if (!t.mipmaps) continue;
    glBindTexture(GL_TEXTURE_2D, t.id);
    setMipFiltering(t);
  }
}

void GlBackend::releaseTexture(TextureId id) {
  auto it = textures_.find(idKey(id));
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

void GlBackend::bindTexture(GLenum unit, TextureId id) {
  glActiveTexture(unit);
  // An invalid id, or one whose texture has been released, gets the white texel, so a draw without
  // a texture needs no case of its own. The unit stays active after the call.
  auto it = id.valid() ? textures_.find(idKey(id)) : textures_.end();
  glBindTexture(GL_TEXTURE_2D, it != textures_.end() ? it->second.id : white_);
}

// High quality smooths edges. A GPU does it with multisampling; a software
// rasteriser pays for every sample on the CPU (four samples cost more than the
// rest of the frame), so there the scene is smoothed by a pass over its pixels.
void GlBackend::prepareTarget(const FramePlan& plan) {
  const int samples = plan.quality.msaaSamples > 1 ? plan.quality.msaaSamples : 0;
  // Post-processing reads the scene from a texture: without multisampling it is drawn into one.
  const bool postFx = plan.postFx.enabled && postFxReady_;
  // At `high` (4 samples) a GPU gets Multisampled and a CPU rasteriser Smoothed. At `low` and
  // `medium` (0 samples) post-processing alone decides between Smoothed and None, where the views
  // draw straight into the window.
  const SceneTarget::Kind kind = samples == 0 ? (postFx ? SceneTarget::Kind::Smoothed
                                                        : SceneTarget::Kind::None)
                                 : software_  ? SceneTarget::Kind::Smoothed
                                              : SceneTarget::Kind::Multisampled;
  if (kind == SceneTarget::Kind::None) {
    target_.release();
    return;
  }
  if (target_.fbo && target_.size == plan.size && target_.kind == kind &&
      (kind == SceneTarget::Kind::Smoothed || target_.samples == samples)) {
    return;
  }
  target_.release();
  target_.kind = kind;
  target_.size = plan.size;
  glGenFramebuffers(1, &target_.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  if (kind == SceneTarget::Kind::Multisampled) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The driver may offer fewer samples than the level asks for. Colour and depth must use the
    // same count, or the framebuffer is incomplete, so both storages take it from here.
    target_.samples = std::min(samples, static_cast<int>(maxSamples));
    glGenRenderbuffers(1, &target_.color);
    glBindRenderbuffer(GL_RENDERBUFFER, target_.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, target_.samples, GL_RGBA8, plan.size.x,
                                     plan.size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.color);
  } else {
    glGenTextures(1, &target_.colorTexture);
    glBindTexture(GL_TEXTURE_2D, target_.colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, plan.size.x, plan.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mip levels, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           target_.colorTexture, 0);
  }
  glGenRenderbuffers(1, &target_.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
  if (kind == SceneTarget::Kind::Multisampled) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, target_.samples, GL_DEPTH24_STENCIL8,
                                     plan.size.x, plan.size.y);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, plan.size.x, plan.size.y);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            target_.depth);
  // Releasing sets kind back to None and fbo to 0, so draw() goes on into the window and
  // finishScene() finds nothing to copy.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    spdlog::warn("renderer: no offscreen scene target on this driver; drawing without smoothing");
    target_.release();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the scene from its offscreen target into the window: a resolve of
// the samples, or the edge-smoothing pass; with post-processing, its pass.
void GlBackend::finishScene(const FramePlan& plan) {
  // Post-processing reads a texture. A Smoothed scene already is one; a multisampled scene is
  // first resolved into the framebuffer that postFx_ provides. This path returns before the
  // edge-smoothing pass and so takes its place.
  if (plan.postFx.enabled && postFxReady_ && target_.kind != SceneTarget::Kind::None) {
    GLuint scene = target_.colorTexture;
    if (target_.kind == SceneTarget::Kind::Multisampled) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, postFx_.inputFramebuffer(plan.size));
      glBlitFramebuffer(0, 0, plan.size.x, plan.size.y, 0, 0, plan.size.x, plan.size.y,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      scene = postFx_.inputTexture();
    }
    const int draws = postFx_.apply(scene, plan.size, plan.postFx.profile, 0, emptyVao_);
    for (int i = 0; i < draws; ++i) countDraw(1);
    return;
  }
  if (target_.kind == SceneTarget::Kind::Multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Blitting from a multisampled to a single-sampled framebuffer combines the samples; GL
    // demands rectangles of the same size for this.
    glBlitFramebuffer(0, 0, plan.size.x, plan.size.y, 0, 0, plan.size.x, plan.size.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (target_.kind != SceneTarget::Kind::Smoothed) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, plan.size.x, plan.size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  edgeSmooth_.use();
  edgeSmooth_.set("uTexel", 1.0f / glm::vec2(plan.size));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target_.colorTexture);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  countDraw(1);
  glEnable(GL_DEPTH_TEST);
}

// A mesh's vertex array must be bound already, because the pointers are stored in it, and the
// instance buffer is bound here because they capture it. GL 3.3 has no draw call with a base
// instance, so the offsets are moved instead: first = 10 starts ten InstanceGpu strides into the
// buffer. Locations 4 to 7 take the matrix columns, 8 the tint.
void GlBackend::bindInstances(std::uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(InstanceGpu);
  const GLsizei stride = sizeof(InstanceGpu);
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(InstanceGpu, tint)));
}

// A software rasteriser's swap may return before the frame is drawn (an
// offscreen surface always does), so without a wait frames pile up behind
// the CPU until the driver stalls for seconds to catch up.
void GlBackend::waitForPreviousFrame() {
  if (!frameDone_) return;
  constexpr GLuint64 kPatience = 2'000'000'000;  // ns: a frame that takes longer is logged
  // The flush bit makes sure the fence itself gets to the GPU; without it the wait could run to
  // its limit. After two seconds the new frame goes ahead anyway, with a warning.
  if (glClientWaitSync(frameDone_, GL_SYNC_FLUSH_COMMANDS_BIT, kPatience) == GL_TIMEOUT_EXPIRED) {
    spdlog::warn("renderer: the previous frame took over {} s to draw", kPatience / 1'000'000'000);
  }
  glDeleteSync(frameDone_);
  frameDone_ = nullptr;
}

void GlBackend::draw(const FramePlan& plan, FrameStats& stats) {
  waitForPreviousFrame();
  stats_ = &stats;
  lastSize_ = plan.size;
  applyMipFiltering(plan.quality);
  // A frame with no camera (a loading screen) has no scene to smooth: it is
  // drawn straight into the window, and the scene's target waits for a scene.
  const bool scene = plan.viewCount > 0;
  if (scene) prepareTarget(plan);
  // One upload serves the whole frame: MeshBatch::first counts into this buffer for the views and
  // their shadow passes, so it has to be filled before drawView() runs. glBufferData replaces the
  // storage, so last frame's instances are gone.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(plan.instances.size() * sizeof(InstanceGpu)),
               plan.instances.data(), GL_STREAM_DRAW);

  glBindFramebuffer(GL_FRAMEBUFFER, scene ? target_.fbo : 0);
  if (!scene) {
    // No camera: the frame is plain black rather than whatever was there before.
    glViewport(0, 0, plan.size.x, plan.size.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  for (std::size_t i = 0; i < plan.viewCount; ++i) drawView(plan, plan.views[i], i);
  // clearView() left the scissor at the last view's rectangle; it would clip the blits and passes
  // that fill the window.
  glDisable(GL_SCISSOR_TEST);
  if (scene) finishScene(plan);
  drawOverlay(plan);
  // Placed after the last draw of the frame; the next draw() waits for it. The flush sends the
  // commands off now rather than when the driver sees fit.
  frameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  stats_ = nullptr;
}

void ShadowMap::release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (texture) glDeleteTextures(1, &texture);
  *this = {};
}

void ShadowMap::make(int size) {
  release();
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Lookups return the result of comparing a reference depth with the stored one, passing where it
  // is less or equal. With linear filtering GL can blend the results of neighbouring texels, which
  // softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  // There is no colour attachment, so GL is told not to draw or read one; otherwise the
  // framebuffer would be incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

void GlBackend::drawCasters(const std::vector<MeshBatch>& casters) {
  for (const MeshBatch& b : casters) {
    auto it = meshes_.find(idKey(b.mesh));
    if (it == meshes_.end()) continue;
    glBindVertexArray(it->second.vao);
    bindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
    countDraw(static_cast<std::int64_t>(b.triangles) * b.count);
  }
}

// Copies texels [lo, hi) of the still map into the frame's map.
void copyDepth(const ViewShadow& s, glm::ivec2 lo, glm::ivec2 hi) {
  // An empty area, as when nothing moved, has lo above hi and copies nothing. A blit would take
  // such corners as a mirrored copy.
  if (lo.x >= hi.x || lo.y >= hi.y) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.still.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frame.fbo);
  // Depth can be blitted only with GL_NEAREST and between equal formats; both maps come from
  // ShadowMap::make().
  glBlitFramebuffer(lo.x, lo.y, hi.x, hi.y, lo.x, lo.y, hi.x, hi.y, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
}

// The casters that stand still are drawn into the still map only when it
// changes (the map moved, or one of them moved or went); each frame the part
// the moving casters covered in the frame before is copied back from it, and
// the moving casters are drawn over it. Drawing every caster into a large map
// every frame costs a software rasteriser more than the rest of the scene.
void GlBackend::drawShadowMap(const ShadowPass& shadow, std::size_t viewIndex) {
  // Grown before the reference below is taken, since resizing may move the elements.
  if (shadows_.size() <= viewIndex) shadows_.resize(viewIndex + 1);
  ViewShadow& s = shadows_[viewIndex];
  if (s.size != shadow.mapSize) {
    s.still.make(shadow.mapSize);
    s.frame.make(shadow.mapSize);
    s.size = shadow.mapSize;
    s.stillKey = 0;
  }
  glViewport(0, 0, shadow.mapSize, shadow.mapSize);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  // Both faces, pushed back by slope: thin props and planes still cast, and
  // lit faces do not shadow themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_.use();
  depth_.set("uLightViewProj", shadow.lightViewProj);
  // A new key means the still map is out of date: it is cleared, redrawn and copied whole, which
  // also wipes last frame's moving casters. With the same key, copying back the texels they
  // covered is enough.
  if (s.stillKey != shadow.stillKey) {
    glBindFramebuffer(GL_FRAMEBUFFER, s.still.fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawCasters(shadow.still);
    s.stillKey = shadow.stillKey;
    copyDepth(s, glm::ivec2(0), glm::ivec2(s.size));
  } else {
    copyDepth(s, s.movedLo, s.movedHi);
  }
  const glm::vec4 area = shadow.movingArea * static_cast<float>(s.size);
  // Rounded outwards so that partly covered texels are restored too: on a 2048 map an area from
  // 0.25 to 0.3 becomes texels 512 to 615. With nothing moving, the corners become 2048 and 0,
  // which copyDepth() takes as empty.
  s.movedLo = glm::ivec2(glm::floor(glm::vec2(area.x, area.y)));
  s.movedHi = glm::ivec2(glm::ceil(glm::vec2(area.z, area.w)));
  glBindFramebuffer(GL_FRAMEBUFFER, s.frame.fbo);
  drawCasters(shadow.moving);
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowTex_ = s.frame.texture;
}

void GlBackend::clearView(const FramePlan& plan, const ViewPlan& view) {
  // glClear ignores the viewport, so the scissor keeps the clear inside this view's rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
  // glClear obeys the write masks, so both must be open or depth and stencil would keep old
  // values.
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  switch (view.clear) {
    case ClearMode::Sky:
      // The dome stops a little below the horizon; under it is the sky's ground colour.
      glClearColor(plan.sky.ground.r, plan.sky.ground.g, plan.sky.ground.b, 1.0f);
      bits |= GL_COLOR_BUFFER_BIT;
      break;
    case ClearMode::Color:
      glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
      bits |= GL_COLOR_BUFFER_BIT;
      break;
    case ClearMode::DepthOnly:
      break;
    case ClearMode::Nothing:
      // The stencil is cleared even here: marks left by an earlier view would cut holes into this
      // view's outlines.
      bits = GL_STENCIL_BUFFER_BIT;
      break;
  }
  glClear(bits);
}

// Returns the mesh program for a set of variant bits, building it on first use, so the first draw
// with a new combination pays for a compile. A variant that fails to compile keeps id 0 and gives
// nullptr, at which drawMeshBatch() skips the batch.
Program* GlBackend::litProgram(std::uint32_t variant) {
  auto it = litVariants_.find(variant);
  if (it == litVariants_.end()) {
    std::string defines;
    if (variant & kTexture) defines += "#define HAS_TEXTURE\n";
    if (variant & kLit) defines += "#define LIT\n";
    if (variant & kShadows) defines += "#define SHADOWS\n";
    if (variant & kWidePcf) defines += "#define WIDE_PCF\n";
    if (variant & kSpecular) defines += "#define SPECULAR\n";
    if (variant & kVertexLight) defines += "#define VERTEX_LIGHT\n";
    auto program = std::make_unique<Program>();
    std::string error;
    if (program->build("mesh", glsl::kMeshVertex, glsl::kMeshFragment, error, defines)) {
      program->use();
      program->set("uTexture", 0);
      program->set("uShadowMap", 1);
    } else {
      // Remembered as broken so the log says it once; its draws are skipped.
      spdlog::error("renderer: {} (variant {})", error, variant);
    }
    it = litVariants_.emplace(variant, std::move(program)).first;
  }
  return it->second->valid() ? it->second.get() : nullptr;
}

// Uploads what stays the same for a whole view; `p` must be in use. drawMeshBatch() calls this
// when the program's stamp is not the current view's, so a variant drawn many times in a view is
// set up once.
void GlBackend::setViewUniforms(Program& p, const FramePlan& plan, const ViewPlan& view) {
  p.set("uViewProj", view.projection * view.view);
  p.set("uEye", view.eye);
  p.set("uToLight", -glm::normalize(plan.light.direction));
  p.set("uLightColor",
        plan.light.enabled ? toLinear(plan.light.color) * plan.light.intensity : glm::vec3(0.0f));
  p.set("uAmbientSky", toLinear(plan.ambient.sky) * plan.ambient.intensity);
  p.set("uAmbientGround", toLinear(plan.ambient.ground) * plan.ambient.intensity);
  p.set("uFogColor", toLinear(plan.sky.horizon));
  p.set("uFogDensity", plan.sky.fogDensity);
  p.set("uDrawDistance", view.drawDistance);
  if (view.shadow.enabled) {
    p.set("uLightViewProj", view.shadow.lightViewProj);
    p.set("uShadowTexel", 1.0f / static_cast<float>(view.shadow.mapSize));
    p.set("uShadowDistance", plan.quality.shadowDistance);
    // One shadow-map texel in metres: how far the lookup moves off the surface.
    const float texelMetres =
        2.0f / (view.shadow.lightViewProj[0][0] * static_cast<float>(view.shadow.mapSize));
    p.set("uNormalOffset", std::abs(texelMetres) * 1.5f);
  }
  p.viewStamp = viewStamp_;
}

// Picks the shader variant from the material and the view, then draws the batch's instances in one
// call. Blending, depth writes and stencil are left as the caller set them, so opaque, outlined
// and transparent batches can share it. Meshes without a GPU copy are skipped.
void GlBackend::drawMeshBatch(const FramePlan& plan, const ViewPlan& view, const MeshBatch& b) {
  auto it = meshes_.find(idKey(b.mesh));
  if (it == meshes_.end()) return;
  const Material& m = b.material;
  std::uint32_t variant = 0;
  if (m.texture.valid()) variant |= kTexture;
  const bool shadowed = m.lit && view.shadow.enabled && shadowTex_;
  // A textured, lit material with highlights under a shadow with pcfRadius 1 gets 1 + 2 + 16 + 4 +
  // 8 = 31; at `low`, without shadows, the same material gets 1 + 32 = 33. An unlit one is 0 or 1.
  if (m.lit && !shadowed && !plan.quality.perPixelLighting) {
    variant |= kVertexLight;
  } else if (m.lit) {
    variant |= kLit;
    if (m.specular > 0.0f) variant |= kSpecular;
    if (shadowed) variant |= kShadows | (view.shadow.pcfRadius > 0 ? kWidePcf : 0);
  }
  Program* p = litProgram(variant);
  if (!p) return;
  p->use();
  if (p->viewStamp != viewStamp_) setViewUniforms(*p, plan, view);
  p->set("uBaseColor", m.baseColor);
  p->set("uEmissive", toLinear(m.emissive) * m.emissiveIntensity);
  p->set("uUvTransform", glm::vec4(m.textureTiling, m.textureOffset));
  p->set("uSpecular", m.specular);
  if (m.texture.valid()) bindTexture(GL_TEXTURE0, m.texture);
  if (view.shadow.enabled && shadowTex_) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
  }
  if (m.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  glBindVertexArray(it->second.vao);
  bindInstances(b.first);
  glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(b.count));
  countDraw(static_cast<std::int64_t>(b.triangles) * b.count);
}

// Draws the outlined meshes again where the stencil does not hold the 1 that drawView() wrote. The
// marks are shared, so an outline does not show over another outlined object. It has to follow the
// marking pass of the same view, before the next clearView() wipes the stencil.
void GlBackend::drawOutlines(const ViewPlan& view) {
  if (view.outlined.empty()) return;
  outline_.use();
  outline_.set("uViewProj", view.projection * view.view);
  outline_.set("uViewportHeight", static_cast<float>(std::max(view.viewport.w, 1)));
  outline_.set("uProjectionScaleY", view.projection[1][1]);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 1, 0xff);
  // The outline itself must leave no marks and no depth, or one outline would cut into the next.
  glStencilMask(0x00);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  for (const MeshBatch& b : view.outlined) {
    auto it = meshes_.find(idKey(b.mesh));
    if (it == meshes_.end()) continue;
    outline_.set("uCenter", b.meshCenter);
    outline_.set("uWidthPixels", b.outlineWidth);
    outline_.set("uColor", b.outlineColor);
    glBindVertexArray(it->second.vao);
    bindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
    countDraw(static_cast<std::int64_t>(b.triangles) * b.count);
  }
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xff);
  glDepthMask(GL_TRUE);
}

// One bilinear lookup per sky pixel: mipmaps would cost a software rasteriser
// twice the fetches for little gain on soft clouds.
void GlBackend::uploadCloudNoise() {
  // The check also guards the future: get() may be called once and leaves it without a result. It
  // blocks until the noise is ready, so the first view with a sky may wait here.
  if (cloudNoise_) return;
  const Image noise = cloudNoiseImage_.get();
  glGenTextures(1, &cloudNoise_);
  glBindTexture(GL_TEXTURE_2D, cloudNoise_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, noise.width, noise.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               noise.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void GlBackend::drawSky(const FramePlan& plan, const ViewPlan& view) {
  const SkyParams& s = plan.sky;
  const bool clouds = s.cloudCover > 0.0f;
  uploadCloudNoise();
  // Dropping the view's translation keeps the dome centred on the eye, so the sky does not come
  // closer as the camera moves.
  const glm::mat4 viewProj = view.projection * glm::mat4(glm::mat3(view.view));
  const glm::vec3 toSun = -glm::normalize(plan.light.direction);
  const glm::vec3 sunColor = plan.light.enabled ? toLinear(s.sunColor) : glm::vec3(0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cloudNoise_);
  // Drawn after the opaque scene at the far plane, so only uncovered pixels pay for it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);

  Program& sky = clouds ? skyClouds_ : sky_;
  sky.use();
  sky.set("uViewProj", viewProj);
  sky.set("uZenith", toLinear(s.zenith));
  sky.set("uHorizon", toLinear(s.horizon));
  sky.set("uGround", toLinear(s.ground));
  sky.set("uSharpness", s.horizonSharpness);
  sky.set("uToSun", toSun);
  sky.set("uSunColor", sunColor);
  sky.set("uSunGlow", s.sunGlow);
  sky.set("uCloudCover", s.cloudCover);
  sky.set("uCloudColor", glm::vec3(s.cloudColor));
  sky.set("uCloudScale", s.cloudScale);
  sky.set("uCloudOffset", s.cloudOffset);
  glBindVertexArray(skyDome_.vao);
  glDrawElements(GL_TRIANGLES, skyDome_.indexCount, GL_UNSIGNED_INT, nullptr);
  countDraw(skyDome_.indexCount / 3);

  if (plan.light.enabled && s.sunSizeDegrees > 0.0f) {
    const float radius = glm::radians(s.sunSizeDegrees);
    // The angle from the sun's centre that its quad covers, with room for the glow: a 1.6 degree
    // radius gives 2.4, raised to 14; a 10 degree radius gives 15.
    const float angle = std::max(radius * 1.5f, glm::radians(14.0f));
    // The cross product of parallel vectors is zero and cannot be normalised, so a sun within
    // about 8 degrees of straight up or down uses the x axis instead.
    const glm::vec3 helper = std::abs(toSun.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(helper, toSun));
    Program& sun = clouds ? sunClouds_ : sun_;
    sun.use();
    sun.set("uViewProj", viewProj);
    sun.set("uToSun", toSun);
    sun.set("uRight", right);
    sun.set("uUp", glm::cross(toSun, right));
    sun.set("uExtent", std::tan(angle));
    sun.set("uAngle", angle);
    sun.set("uSunRadius", radius);
    sun.set("uSunColor", glm::vec3(s.sunColor));
    sun.set("uSunGlow", s.sunGlow);
    sun.set("uCloudCover", s.cloudCover);
    sun.set("uCloudScale", s.cloudScale);
    sun.set("uCloudOffset", s.cloudOffset);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    countDraw(2);
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Uploads the view's lines, texts and particles together; the batches then pick index ranges out
// of them, so one call before the first drawColorBatches() is enough. The vertex array is bound
// first because the GL_ELEMENT_ARRAY_BUFFER binding belongs to it: otherwise the indices could
// land in a mesh's buffer.
void GlBackend::uploadColorGeometry(const ViewPlan& view) {
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(view.colorVertices.size() * sizeof(ColorVertex)),
               view.colorVertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(view.colorIndices.size() * sizeof(std::uint32_t)),
               view.colorIndices.data(), GL_STREAM_DRAW);
}

// Draws blended triangles in the order given, which matters where they overlap. They are tested
// against depth but do not write it, so nearer opaque objects hide them and they do not hide one
// another.
void GlBackend::drawColorBatches(const ViewPlan& view, const std::vector<ColorBatch>& batches) {
  if (batches.empty()) return;
  color_.use();
  color_.set("uViewProj", view.projection * view.view);
  glBindVertexArray(colorVao_);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const ColorBatch& b : batches) {
    glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    bindTexture(GL_TEXTURE0, b.texture);
    // The offset is in bytes: firstIndex 6 starts at byte 24.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
    countDraw(b.indexCount / 3);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws one camera's view in an order that depth and blending depend on: opaque and outlined
// meshes, then sky, lines and texts, then transparent meshes, particles and, last, outlines. The
// scene's framebuffer must be bound on entry, as a view without shadows does not bind it.
void GlBackend::drawView(const FramePlan& plan, const ViewPlan& view, std::size_t viewIndex) {
  // The shadow map comes first because it changes framebuffer, viewport and scissor; what follows
  // sets them for the view again.
  if (view.shadow.enabled) {
    drawShadowMap(view.shadow, viewIndex);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  }
  glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
  clearView(plan, view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glCullFace(GL_BACK);
  // A mirrored view (a left-handed world seen through the right-handed
  // camera space) turns counter-clockwise triangles clockwise on screen.
  glFrontFace(mirroredView(view) ? GL_CW : GL_CCW);

  // A new number makes the stamps of the mesh programs stale, so a variant loads this view's
  // uniforms at its first draw. Programs start at 0 and the first view is 1.
  ++viewStamp_;
  for (const MeshBatch& b : view.opaque) drawMeshBatch(plan, view, b);
  if (!view.outlined.empty()) {
    // Outlined objects mark the stencil so their outline shows only outside them.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    // The mark is written only where the object passes the depth test, so hidden parts leave no
    // mark.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(0xff);
    for (const MeshBatch& b : view.outlined) {
      const bool blended = b.material.blend == BlendMode::Transparent;
      if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
      drawMeshBatch(plan, view, b);
      glDisable(GL_BLEND);
    }
    glDisable(GL_STENCIL_TEST);
  }
  if (view.clear == ClearMode::Sky) drawSky(plan, view);

  uploadColorGeometry(view);
  drawColorBatches(view, view.lines);
  drawColorBatches(view, view.texts);

  if (!view.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces come far to near and must not write depth, or a near one could stop
    // particles behind it from being drawn.
    glDepthMask(GL_FALSE);
    for (const MeshBatch& b : view.transparent) drawMeshBatch(plan, view, b);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  drawColorBatches(view, view.particles);
  drawOutlines(view);
}

// Draws the 2D layer straight into the window after finishScene(), so smoothing and
// post-processing do not touch it. Depth test, culling and scissor are off meanwhile; the depth
// test is switched on again at the end.
void GlBackend::drawOverlay(const FramePlan& plan) {
  if (plan.overlayDraws.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, plan.size.x, plan.size.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends as usual; alpha adds up as a + old * (1 - a), so half-transparent over opaque
  // leaves alpha at 0.5 + 1 * 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  overlay_.use();
  overlay_.set("uScreen", glm::vec2(plan.size));
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(plan.overlayVertices.size() * sizeof(OverlayGpuVertex)),
               plan.overlayVertices.data(), GL_STREAM_DRAW);
  for (const OverlayDraw& d : plan.overlayDraws) {
    bindTexture(GL_TEXTURE0, d.texture);
    // The draw is unindexed: indexOffset and indexCount count vertices of overlayVertices here.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.indexOffset),
                 static_cast<GLsizei>(d.indexCount));
    countDraw(d.indexCount / 3);
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

Image GlBackend::readPixels() {
  if (lastSize_.x <= 0 || lastSize_.y <= 0) return {};
  Image image(lastSize_.x, lastSize_.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Reads the back buffer, so it belongs between draw() and the swap; after a swap its contents
  // are undefined.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  image.flipVertically();
  // The window is opaque whatever alpha the blending left behind; a screenshot
  // should look like the window.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace

LoadResult<std::unique_ptr<RenderBackend>> makeGlBackend() {
  using Result = LoadResult<std::unique_ptr<RenderBackend>>;
  // The version comes as major times ten plus minor, so 33 is 3.3. A context must be current.
  // OpenGL ES is refused even with a high enough number.
  const int version = epoxy_gl_version();
  if (version < 33 || !epoxy_is_desktop_gl()) {
    return Result::failure(
        fmt::format("This game needs OpenGL 3.3 or newer; the current context offers {}.{}.",
                    version / 10, version % 10));
  }
  auto backend = std::make_unique<GlBackend>();
  std::string error;
  // On failure the half-built backend is destroyed on return; GL ignores the zero names of objects
  // that were not made.
  if (!backend->init(error)) return Result::failure("cannot set up the renderer: " + error);
  return std::unique_ptr<RenderBackend>(std::move(backend));
}

}  // namespace rc
