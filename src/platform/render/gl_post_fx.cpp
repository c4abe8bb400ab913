/*
 * Turns a finished scene texture into the graded frame using three fullscreen programs: a bright
 * pass, a blur and a composite. init() has to succeed before apply(), because apply() uses the
 * programs without checking them. The bright pass writes into bloomA_, the blur bounces between
 * bloomA_ and bloomB_, and the composite reads the scene and bloomA_ together. The targets are
 * created on first use and replaced when the frame size changes.
 */
#include "platform/render/gl_post_fx.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

namespace rc {
namespace {

constexpr const char* kVersion = "#version 330 core\n";

// Makes one oversized triangle without vertex buffers: ids 0, 1 and 2 give corners (0,0), (2,0)
// and (0,2), so positions (-1,-1), (3,-1) and (-1,3). The visible part has vUv running from 0 to
// 1.
constexpr const char* kScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The parts of the scene brighter than the threshold, averaged over 4x4 pixels.
constexpr const char* kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // of the scene
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 sum = vec3(0.0);
  for (int y = -1; y <= 1; y += 2)
    for (int x = -1; x <= 1; x += 2) sum += texture(uScene, vUv + vec2(x, y) * uTexel).rgb;
  vec3 c = sum * 0.25;
  float peak = max(c.r, max(c.g, c.b));
  float over = max(peak - uThreshold, 0.0) / max(1.0 - uThreshold, 1e-3);
  fragColor = vec4(c * min(over, 1.0), 1.0);
}
)";

// Nine taps of a Gaussian along uStep, with linear filtering doubling each tap's reach.
constexpr const char* kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  const float w[3] = float[](0.2270270270, 0.3162162162, 0.0702702703);
  const float o[3] = float[](0.0, 1.3846153846, 3.2307692308);
  vec3 c = texture(uImage, vUv).rgb * w[0];
  for (int i = 1; i < 3; ++i) {
    c += texture(uImage, vUv + uStep * o[i]).rgb * w[i];
    c += texture(uImage, vUv - uStep * o[i]).rgb * w[i];
  }
  fragColor = vec4(c, 1.0);
}
)";

// Order matters: bloom is added before exposure, so exposure scales both, and contrast pivots on
// 0.5 afterwards. The vignette term is 0.5 at the middle of an edge and 1.0 in a corner, so only
// corners lose the full uVignette share.
constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
uniform float uVignette;
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity;
  c *= uExposure;
  c = (c - 0.5) * uContrast + 0.5;
  float luma = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(luma), c, uSaturation) * uTint;
  vec2 d = vUv - 0.5;
  c *= 1.0 - uVignette * smoothstep(0.2, 0.75, dot(d, d) * 2.0);
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Returns a shader the caller must delete, or 0 with the driver's log in error.
GLuint compile(GLenum type, const char* body, std::string& error) {
  const GLuint shader = glCreateShader(type);
  const char* sources[] = {kVersion, body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[2048];
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = log;
  glDeleteShader(shader);
  return 0;
}

// The core profile refuses to draw without a bound vertex array, even though the shader reads no
// attributes.
void drawScreen(GLuint emptyVao) {
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

GLint at(GLuint program, const char* name) {
  return glGetUniformLocation(program, name);
}

}  // namespace

// Rebuilding leaves this target's framebuffer and texture bound, so callers bind what they need
// afterwards.
void GlPostFx::Target::make(glm::ivec2 wanted) {
  if (fbo && size == wanted) return;
  release();
  // Set after release(), which resets every field.
  size = wanted;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and this texture has one level. The blur also
  // samples between texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Blur taps past the border repeat the edge texel instead of bringing in glow from the opposite
  // side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

void GlPostFx::Target::release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (texture) glDeleteTextures(1, &texture);
  *this = {};
}

GlPostFx::~GlPostFx() {
  input_.release();
  bloomA_.release();
  bloomB_.release();
  for (GLuint p : {bright_, blur_, composite_}) {
    if (p) glDeleteProgram(p);
  }
}

GLuint GlPostFx::program(const char* fragment, std::string& error) {
  std::string why;
  const GLuint vs = compile(GL_VERTEX_SHADER, kScreenVertex, why);
  // Skipped if the vertex shader failed, so its log stays in why.
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, why) : 0;
  if (!vs || !fs) {
    error = "the post-processing shader does not compile: " + why;
    if (vs) glDeleteShader(vs);
    return 0;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok) return id;
  char log[2048];
  glGetProgramInfoLog(id, sizeof log, nullptr, log);
  error = fmt::format("the post-processing shader does not link: {}", log);
  glDeleteProgram(id);
  return 0;
}

// Stops at the first failure, keeping that message in error; a non-zero composite_ therefore means
// all three programs exist.
bool GlPostFx::init(std::string& error) {
  bright_ = program(kBrightFragment, error);
  blur_ = bright_ ? program(kBlurFragment, error) : 0;
  composite_ = blur_ ? program(kCompositeFragment, error) : 0;
  return composite_ != 0;
}

// A new size replaces the texture, so read inputTexture() after this call.
GLuint GlPostFx::inputFramebuffer(glm::ivec2 size) {
  input_.make(size);
  return input_.fbo;
}

int GlPostFx::apply(GLuint scene, glm::ivec2 size, const PostFxProfile& p, GLuint target,
                    GLuint emptyVao) {
  // 1920x1080 gives 480x270; a side under 4 pixels would give 0 and is raised to 1.
  const glm::ivec2 small = glm::max(size / 4, glm::ivec2(1));
  bloomA_.make(small);
  bloomB_.make(small);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);

  glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
  glViewport(0, 0, small.x, small.y);
  glUseProgram(bright_);
  glUniform1i(at(bright_, "uScene"), 0);
  glUniform2f(at(bright_, "uTexel"), 1.0f / static_cast<float>(size.x),
              1.0f / static_cast<float>(size.y));
  glUniform1f(at(bright_, "uThreshold"), std::clamp(p.bloomThreshold, 0.0f, 0.999f));
  glBindTexture(GL_TEXTURE_2D, scene);
  drawScreen(emptyVao);

  // Two rounds of the separable blur; a radius of 1 spreads the glow over about 1/30 of the
  // frame's height.
  const float reach = std::max(p.bloomRadius, 0.0f) * static_cast<float>(small.y) / 80.0f;
  // At 1080 lines small.y is 270, so radius 1 gives a reach of 3.375 texels. Radius 0 puts all
  // taps on one texel, leaving the image unchanged.
  glUseProgram(blur_);
  glUniform1i(at(blur_, "uImage"), 0);
  for (int round = 0; round < 2; ++round) {
    // Horizontal into bloomB_, then vertical back into bloomA_: no pass reads the texture it
    // writes, and each round ends in bloomA_.
    glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.fbo);
    glUniform2f(at(blur_, "uStep"), reach / static_cast<float>(small.x), 0.0f);
    glBindTexture(GL_TEXTURE_2D, bloomA_.texture);
    drawScreen(emptyVao);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
    glUniform2f(at(blur_, "uStep"), 0.0f, reach / static_cast<float>(small.y));
    glBindTexture(GL_TEXTURE_2D, bloomB_.texture);
    drawScreen(emptyVao);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, size.x, size.y);
  glUseProgram(composite_);
  glUniform1i(at(composite_, "uScene"), 0);
  glUniform1i(at(composite_, "uBloom"), 1);
  glUniform1f(at(composite_, "uBloomIntensity"), p.bloomIntensity);
  glUniform1f(at(composite_, "uExposure"), p.exposure);
  glUniform1f(at(composite_, "uContrast"), p.contrast);
  glUniform1f(at(composite_, "uSaturation"), p.saturation);
  glUniform3f(at(composite_, "uTint"), p.tint.r, p.tint.g, p.tint.b);
  glUniform1f(at(composite_, "uVignette"), p.vignette);
  // Unit 0 is still active here; the bloom goes on unit 1 next.
  glBindTexture(GL_TEXTURE_2D, scene);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloomA_.texture);
  drawScreen(emptyVao);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  // Culling, blending and the scissor test stay off, so later drawing that needs them must enable
  // them.
  glEnable(GL_DEPTH_TEST);
  // One bright pass, two rounds of two blurs, one composite.
  return 6;
}

}  // namespace rc
