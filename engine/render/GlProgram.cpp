/*
 * Builds GL programs from shader bodies without a version line: build puts the header and the
 * defines before both bodies, compiles, links and keeps the program in id_. Failures are logged
 * and their GL objects deleted. A GL context must be current, for the destructor too.
 */
#include "engine/render/GlProgram.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace engine {

namespace {

GLuint compile(const char* name, GLenum stage, const std::string& source) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra byte keeps the buffer from being empty and the message terminated when the
    // reported length is 0.
    std::vector<char> log(static_cast<std::size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    spdlog::error("shader '{}' ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                  log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

std::string GlProgram::header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

bool GlProgram::build(const char* name, bool gles, const char* vertexBody, const char* fragmentBody, const char* defines) {
  std::string head = header(gles) + defines;
  GLuint vs = compile(name, GL_VERTEX_SHADER, head + vertexBody);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, head + fragmentBody);
  // Checked only after both stages have compiled, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion; GL frees it along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    spdlog::error("shader '{}' does not link: {}", name, log);
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

}  // namespace engine
