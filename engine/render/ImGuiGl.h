#pragma once
// Draws Dear ImGui's draw lists with our own GLSL program (valid on GL 3.3 and GLES 3),
// and keeps the font atlas texture.
#include "engine/math/Math.h"
#include "engine/render/GlProgram.h"

#include <imgui.h>

namespace engine {

class ImGuiGl {
 public:
  ImGuiGl() = default;
  ~ImGuiGl();
  ImGuiGl(const ImGuiGl&) = delete;
  ImGuiGl& operator=(const ImGuiGl&) = delete;

  bool init(bool gles);
  /// (Re)uploads the atlas' pixels and gives the atlas its texture id.
  void uploadFonts(ImFontAtlas& atlas);
  /// Draws the frame's lists over what is on screen; returns the number of draw calls.
  /// `plainTexture` is the one-pixel white texture: what is drawn with it needs no texture.
  int render(const ImDrawData& data, Vec2 framebuffer, GLuint plainTexture);

 private:
  /// Whether every corner a command draws is opaque.
  static bool opaque(const ImDrawList& list, const ImDrawCmd& cmd);

  GlProgram program_, plain_;
  GLint projLoc_ = -1, texLoc_ = -1, plainProjLoc_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, fontTexture_ = 0;
};

}  // namespace engine
