#pragma once
// Draws the retained interface (canvases of texts, images, buttons, sliders and input
// fields) and the busy indicator into a Dear ImGui draw list, in hierarchy order.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <imgui.h>

#include <vector>

namespace engine {

class GlTextures;
class UiFonts;

class CanvasDrawer {
 public:
  CanvasDrawer(Engine& engine, GlTextures& textures, UiFonts& fonts) : engine_(engine), textures_(textures), fonts_(fonts) {}

  /// Tells the fonts every character the visible texts use (before the frame's fonts
  /// are final).
  void prepare();
  /// Draws every active canvas, then the busy indicator when it is on.
  void draw(ImDrawList& dl, Vec2 screen);

 private:
  void requestTexts(Object& o);
  void drawObject(ImDrawList& dl, Object& o, Vec2 screen);
  void drawImage(ImDrawList& dl, const Image& img, Vec4 rect, Color tint);
  void drawRadial(ImDrawList& dl, const Image& img, Vec4 rect, ImU32 col);
  /// Lays out (and draws, when `dl` is given) a text in a rectangle; returns where the
  /// caret goes after its last character.
  Vec2 layoutText(ImDrawList* dl, const std::string& text, float px, TextAlign align, bool wrap, bool bold,
                  Vec4 rect, ImU32 col);
  void drawSlider(ImDrawList& dl, const Slider& s, Vec4 rect, float scale);
  void drawFieldText(ImDrawList& dl, const InputField& f, Vec4 rect, float scale);
  void drawBusyIndicator(ImDrawList& dl, Vec2 screen);

  Engine& engine_;
  GlTextures& textures_;
  UiFonts& fonts_;
  std::vector<Canvas*> canvases_;
};

/// 0..1 colour to ImGui's packed colour.
ImU32 packColor(Color c);

}  // namespace engine
