#pragma once
// A linked GLSL program. Sources are written once for both OpenGL 3.3 core and GLSL ES
// 3.00; the version line is chosen when the program is built.
#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with a log line naming `name` and the compiler's message.
  /// `defines` ("#define WATER 1\n") go right after the version line.
  bool build(const char* name, bool gles, const char* vertexBody, const char* fragmentBody, const char* defines = "");
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

  /// "#version 330 core" or "#version 300 es" with the precision lines ES needs.
  static std::string header(bool gles);

 private:
  GLuint id_ = 0;
};

}  // namespace engine
