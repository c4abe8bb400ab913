#pragma once
// The post-processing pass of the OpenGL backend: takes the drawn scene as a texture and
// writes it graded, with its bloom, into the bound framebuffer. Bloom is worked out at a
// quarter of the frame's size (bright pass, then a separable blur), so its cost stays a small
// part of the frame. Needs the backend's GL context; the backend owns one.

#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include "platform/render/post_fx.h"

namespace rc {

class GlPostFx {
 public:
  GlPostFx() = default;
  ~GlPostFx();
  GlPostFx(const GlPostFx&) = delete;
  GlPostFx& operator=(const GlPostFx&) = delete;

  /// Builds the shaders; false (with `error`) when the driver cannot.
  bool init(std::string& error);
  /// A colour texture of `size` the scene can be copied into when it was drawn into
  /// something else (a multisampled buffer); kept while the size stays the same.
  GLuint inputFramebuffer(glm::ivec2 size);
  GLuint inputTexture() const { return input_.texture; }
  /// Draws `scene` (linear-filtered, `size` pixels) into framebuffer `target` with `params`.
  /// Returns the draw calls issued.
  int apply(GLuint scene, glm::ivec2 size, const PostFxProfile& params, GLuint target,
            GLuint emptyVao);

 private:
  struct Target {
    GLuint fbo = 0, texture = 0;
    glm::ivec2 size{0};
    void make(glm::ivec2 size);
    void release();
  };
  GLuint program(const char* fragment, std::string& error);

  GLuint bright_ = 0, blur_ = 0, composite_ = 0;
  Target input_, bloomA_, bloomB_;
};

}  // namespace rc
