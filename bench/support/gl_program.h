#pragma once
// The plain GL program the benchmarks' bare drawing uses: a vertex and a fragment shader,
// compiled and linked, with nothing of the renderer's own.

#include <epoxy/gl.h>

namespace bench {

/// The program linked from the two sources (the shaders themselves are deleted once linked).
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource);

/// Coloured triangles on the screen: positions in pixels from the top left (attribute 0) and
/// an RGBA colour (attribute 2), the screen's size in pixels in `uScreen`.
inline constexpr const char* kScreenColorVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
})";

/// Each fragment its vertices' colour, as the vertex shader hands it on in `vColor`.
inline constexpr const char* kVertexColorFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; })";

}  // namespace bench
