#pragma once
// The plain GL program the benchmarks' bare drawing uses: a vertex and a fragment shader,
// compiled and linked, with nothing of the renderer's own.

#include <epoxy/gl.h>

namespace bench {

/// The program linked from the two sources (the shaders themselves are deleted once linked).
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace bench
