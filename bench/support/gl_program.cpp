/*
 * Compiles two shader sources and links them into a program the caller must delete; a GL context
 * must be current.
 */
#include "gl_program.h"

namespace bench {
namespace {

GLuint Stage(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint program = glCreateProgram();
  const GLuint vertex = Stage(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = Stage(GL_FRAGMENT_SHADER, fragmentSource);
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Still attached, the shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  return program;
}

}  // namespace bench
