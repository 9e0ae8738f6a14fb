/*
 * Draws the interface in one pass over the draw lists: each list replaces the contents of one
 * shared vertex and index buffer, then its commands are drawn in order, since later ones cover
 * earlier ones. Two builds of the same shaders are used, one reading a texture and one not, and
 * render switches between them and turns blending on or off as commands need. init must succeed
 * before render, and uploadFonts must run before text is drawn, because it gives the atlas the id
 * that commands carry back.
 */
#include "engine/render/ImGuiGl.h"

#include "engine/render/Shaders.h"

#include <cstddef>
#include <cstdint>

namespace engine {

ImGuiGl::~ImGuiGl() {
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ImGuiGl::init(bool gles) {
  if (!program_.build("interface", gles, shaders::kUiVertex, shaders::kUiFragment)) return false;
  projLoc_ = program_.uniform("uProj");
  texLoc_ = program_.uniform("uTex");
  if (!plain_.build("interface (plain)", gles, shaders::kUiVertex, shaders::kUiFragment, "#define PLAIN 1\n")) return false;
  plainProjLoc_ = plain_.uniform("uProj");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this index buffer binding and the enabled attributes, but not the
  // GL_ARRAY_BUFFER binding, which is why render binds vbo_ again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glBindVertexArray(0);
  // Large lists may pass 64K vertices with 16-bit indices: commands then carry offsets.
  ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  return true;
}

void ImGuiGl::uploadFonts(ImFontAtlas& atlas) {
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
  // A repeated upload reuses the texture name, so the id held by the atlas stays valid.
  if (!fontTexture_) glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
  atlas.ClearTexData();  // the pixels live on the GPU now
}

// Indices count from the command's VtxOffset, so both pointers are moved first. The scan stops at
// the first corner whose alpha is below 255.
bool ImGuiGl::opaque(const ImDrawList& list, const ImDrawCmd& cmd) {
  const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
  const ImDrawVert* vtx = list.VtxBuffer.Data + cmd.VtxOffset;
  for (unsigned i = 0; i < cmd.ElemCount; ++i)
    if ((vtx[idx[i]].col & IM_COL32_A_MASK) != IM_COL32_A_MASK) return false;
  return true;
}

int ImGuiGl::render(const ImDrawData& data, Vec2 fb, GLuint plainTexture) {
  if (fb.x <= 0 || fb.y <= 0) return 0;
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that coverage adds up in the framebuffer: 0.5 drawn over 0.5
  // gives 0.5 + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<GLsizei>(fb.x), static_cast<GLsizei>(fb.y));
  float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Column by column, this maps the display rectangle to clip space with y pointing down. For 800
  // by 600 at the origin, x = 800 gives 2 - 1 = 1, y = 0 gives 1 and y = 600 gives -2 + 1 = -1.
  const float proj[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  plain_.use();
  glUniformMatrix4fv(plainProjLoc_, 1, GL_FALSE, proj);
  program_.use();
  glUniformMatrix4fv(projLoc_, 1, GL_FALSE, proj);
  glUniform1i(texLoc_, 0);
  // current and blending mirror the GL state set above; the loop changes state only when they
  // differ, so they must start out true to it.
  const GlProgram* current = &program_;
  bool blending = true;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  int calls = 0;
  auto pointAttributes = [](std::size_t vtxOffset) {
    const std::size_t base = vtxOffset * sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
  };
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert), list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data, GL_STREAM_DRAW);
    // No real offset has this value, so the first command drawn from a list sets the attribute
    // pointers.
    unsigned lastOffset = ~0u;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      // One display unit counts as one pixel here. With fb.y = 600, a clip from y0 = 40 to y1 =
      // 100 becomes a scissor box starting at 500, 60 high.
      float x0 = cmd.ClipRect.x - l, y0 = cmd.ClipRect.y - t, x1 = cmd.ClipRect.z - l, y1 = cmd.ClipRect.w - t;
      // Besides saving a draw, this keeps negative sizes from glScissor, which rejects them with
      // an error.
      if (x1 <= x0 || y1 <= y0) continue;
      // GL's scissor counts from the bottom of the framebuffer.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(fb.y - y1), static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      if (cmd.VtxOffset != lastOffset) {
        pointAttributes(cmd.VtxOffset);
        lastOffset = cmd.VtxOffset;
      }
      GLuint tex = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.TextureId));
      // The plain white texture multiplies by one: such commands skip the texture read,
      // and those whose every corner is opaque the blending too.
      bool plain = tex == plainTexture;
      // Textured commands always blend, as their texels may be translucent; the corners are
      // scanned only for plain ones.
      bool blend = !plain || !opaque(*list, cmd);
      const GlProgram* wanted = plain ? &plain_ : &program_;
      if (wanted != current) {
        current = wanted;
        current->use();
      }
      if (blend != blending) {
        blending = blend;
        if (blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
      }
      if (!plain) glBindTexture(GL_TEXTURE_2D, tex);
      // The last argument is a byte offset into the bound index buffer, not a pointer to memory.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
      ++calls;
    }
  }
  // The scissor also limits glClear, so leaving it on would confine later clears to the last
  // command's box.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);  // as it was before the opaque commands
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine
