/*
 * Turns the object trees of the canvases into ImGui draw-list shapes, in two passes per frame.
 * prepare asks the fonts for the characters of texts and input fields and has to run before the
 * font atlas is built; draw then walks the same trees, painting an object's components, then its
 * children, and last an input field's text and caret. Both passes refill canvases_. layoutText
 * serves drawing and measuring alike, so a caret lands where the glyphs end.
 */
#include "engine/render/CanvasDrawer.h"

#include "engine/device/Device.h"
#include "engine/render/GlTextures.h"
#include "engine/render/UiFonts.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

namespace {

// The handle holds the GL name itself, not an address; intptr_t gives the cast an integer of
// pointer size.
ImTextureID textureId(GLuint t) { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(t)); }

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ImVec2 v2(Vec2 v) { return {v.x, v.y}; }

/// The tint of the button whose graphic this is (white when there is none).
Color buttonTint(const Object& o) {
  // A disabled button counts as none, so its graphic keeps its own colours.
  const Button* b = o.getComponent<Button>();
  return b && b->enabled() ? b->currentTint() : Color{1, 1, 1, 1};
}

}  // namespace

ImU32 packColor(Color c) {
  // Adding 0.5 before the cut rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The clamp
  // keeps a value above 1 from spilling into the next channel's bits.
  auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// An inactive object cuts off its whole subtree, as in drawObject. Disabled components are asked
// for too, so the request covers at least what can be drawn.
void CanvasDrawer::requestTexts(Object& o) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) {
    if (auto* t = dynamic_cast<const Text*>(c.get())) fonts_.request(t->text);
    if (auto* f = dynamic_cast<const InputField*>(c.get())) {
      fonts_.request(f->text);
      fonts_.request(f->composition);
    }
  }
  for (Object* child : o.children()) requestTexts(*child);
}

void CanvasDrawer::prepare() {
  engine_.ui().canvasesInDrawOrder(canvases_);
  for (Canvas* c : canvases_) requestTexts(c->object());
}

void CanvasDrawer::draw(ImDrawList& dl, Vec2 screen) {
  engine_.ui().canvasesInDrawOrder(canvases_);
  for (Canvas* c : canvases_) drawObject(dl, c->object(), screen);
  if (engine_.device().busyIndicatorShown()) drawBusyIndicator(dl, screen);
}

// Later shapes cover earlier ones, so children lie over their parent. The tint reaches only the
// Image and Text on the button's own object; each child works out its own.
void CanvasDrawer::drawObject(ImDrawList& dl, Object& o, Vec2 screen) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  Vec4 rect = screenRectOf(o, screen);
  float scale = uiScaleOf(o, screen);
  Color tint = buttonTint(o);
  const InputField* field = nullptr;
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* img = dynamic_cast<const Image*>(c.get())) {
      drawImage(dl, *img, rect, tint);
    } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
      // With fontSize 20 and a scale of 1.5 the text is laid out at 30 pixels.
      layoutText(&dl, t->text, t->fontSize * scale, t->alignment, t->wrap, t->bold, rect, packColor(mul(t->color, tint)));
    } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
      drawSlider(dl, *s, rect, scale);
    } else if (auto* f = dynamic_cast<const InputField*>(c.get())) {
      field = f;
    }
  }
  for (Object* child : o.children()) drawObject(dl, *child, screen);
  // The field's text (or its caret after its label) goes over the label drawn above.
  if (field) drawFieldText(dl, *field, rect, scale);
}

// Colours multiply, alpha included: an image at 0.5 under a tint of 0.5 ends at 0.25. A partial
// fill cuts the quad and its texture coordinates by the same fraction, so the picture is uncovered
// rather than squeezed.
void CanvasDrawer::drawImage(ImDrawList& dl, const Image& img, Vec4 rect, Color tint) {
  Color c = mul(img.color, tint);
  if (img.sprite) c = mul(c, img.sprite->tint);
  if (c.a <= 0.001f) return;  // invisible catchers of presses
  ImU32 col = packColor(c);
  GLuint tex = img.sprite ? textures_.sprite(*img.sprite) : textures_.white();
  float f = img.fillAmount();
  if (img.fillMethod != FillMethod::None && f <= 0.0f) return;
  ImVec2 p0{rect.x, rect.y}, p1{rect.x + rect.z, rect.y + rect.w}, uv0{0, 0}, uv1{1, 1};
  switch (img.fillMethod) {
    case FillMethod::None: break;
    case FillMethod::Horizontal:
      // Origin 1 pins the right edge: 200 pixels wide at f = 0.25, the quad covers the last 50
      // with u from 0.75 to 1.
      if (img.fillOrigin == 1) {
        p0.x = p1.x - rect.z * f;
        uv0.x = 1 - f;
      } else {
        p1.x = p0.x + rect.z * f;
        uv1.x = f;
      }
      break;
    case FillMethod::Vertical:
      if (img.fillOrigin == 1) {  // from the top down
        p1.y = p0.y + rect.w * f;
        uv1.y = f;
      } else {
        p0.y = p1.y - rect.w * f;
        uv0.y = 1 - f;
      }
      break;
    case FillMethod::Radial360:
      // A full turn needs no fan; it falls through to the plain quad below.
      if (f < 1.0f) return drawRadial(dl, img, rect, col);
      break;
  }
  dl.AddImage(textureId(tex), p0, p1, uv0, uv1, col);
}

void CanvasDrawer::drawRadial(ImDrawList& dl, const Image& img, Vec4 rect, ImU32 col) {
  // A fan from the centre sweeping fillAmount of a turn from the origin side; points
  // ride the rectangle's edge so a square gauge fills to its corners.
  GLuint tex = img.sprite ? textures_.sprite(*img.sprite) : textures_.white();
  const Vec2 starts[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // bottom, right, top, left (y down)
  Vec2 start = starts[std::clamp(img.fillOrigin, 0, 3)];
  Vec2 half{rect.z * 0.5f, rect.w * 0.5f}, centre{rect.x + half.x, rect.y + half.y};
  // A fill of 0.25 sweeps a quarter turn: clockwise from the bottom (0, 1) it ends at the left
  // (-1, 0).
  float sweep = img.fillAmount() * 2 * math::kPi * (img.fillClockwise ? 1.0f : -1.0f);
  // A full turn takes 96 triangles; 0.25 takes 24, of 3.75 degrees each.
  int steps = std::max(2, static_cast<int>(std::ceil(img.fillAmount() * 96)));
  auto uvOf = [&](Vec2 p) { return ImVec2((p.x - rect.x) / rect.z, (p.y - rect.y) / rect.w); };
  dl.PushTextureID(textureId(tex));
  // The reserved counts must match the writes below exactly: one centre and steps + 1 rim points,
  // so 24 steps need 72 indices and 26 vertices.
  dl.PrimReserve(steps * 3, steps + 2);
  // Read after PrimReserve, which may start a new vertex offset, and before the first write, which
  // moves the index on.
  ImDrawIdx base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
  dl.PrimWriteVtx(v2(centre), uvOf(centre), col);
  for (int k = 0; k <= steps; ++k) {
    float a = sweep * static_cast<float>(k) / steps;
    // On a y-down screen this rotation turns clockwise as seen by the player.
    Vec2 d{start.x * std::cos(a) - start.y * std::sin(a), start.x * std::sin(a) + start.y * std::cos(a)};
    // Stretches the direction to the nearer edge. With both halves 50 and d at 45 degrees, t is
    // about 70.7 and p lands on the corner. An axis with almost no share gets FLT_MAX, which
    // leaves the choice to the other.
    float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : FLT_MAX,
                       std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : FLT_MAX);
    Vec2 p = centre + d * t;
    dl.PrimWriteVtx(v2(p), uvOf(p), col);
  }
  for (int k = 0; k < steps; ++k) {
    dl.PrimWriteIdx(base);
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + k));
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + k));
  }
  dl.PopTextureID();
}

/// Calls f(begin, end) for each line of a text: hard breaks at '\n', soft ones where
/// the words reach `wrapWidth` (0: no wrapping). Blanks at a soft break vanish.
template <class F>
void forEachLine(const ImFont& font, float scale, const char* s, const char* end, float wrapWidth, F&& f) {
  // An empty text still yields one empty line, and "ab\n" yields "ab" and an empty one, so the
  // caret has a line to stand on.
  for (;;) {
    const char* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
    const char* hardEnd = nl ? nl : end;
    const char* e = wrapWidth > 0 ? font.CalcWordWrapPositionA(scale, s, hardEnd, wrapWidth) : hardEnd;
    // Taking one whole UTF-8 character also moves s forward; without that the loop would never
    // end.
    if (e <= s && s < hardEnd) {  // a glyph wider than the box still shows, whole
      std::size_t i = 0;
      utf8::next(std::string_view(s, static_cast<std::size_t>(hardEnd - s)), i);
      e = s + i;
    }
    f(s, e);
    if (e < hardEnd) {
      while (e < hardEnd && (*e == ' ' || *e == '\t')) ++e;
      // Blanks that run up to the hard break start no extra line.
      if (e < hardEnd) {
        s = e;
        continue;
      }
    }
    if (!nl) return;
    s = nl + 1;
  }
}

// Walks the lines twice: once to count them for the vertical alignment, once to place them and
// carry the caret along. Both walks need the same scale and width, or the count and the placement
// disagree.
Vec2 CanvasDrawer::layoutText(ImDrawList* dl, const std::string& text, float px, TextAlign align, bool wrap,
                              bool bold, Vec4 rect, ImU32 col) {
  ImFont* font = fonts_.pick(px);
  if (!font || px <= 0) return {rect.x, rect.y + px * 0.5f};
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  // The scale is relative to the font's own size: 30 pixels from a font of 20 gives 1.5. The width
  // stays at 1 or more because 0 turns wrapping off in forEachLine.
  float scale = px / font->FontSize, wrapWidth = wrap ? std::max(rect.z, 1.0f) : 0.0f;
  // The alignment is read as a 3 by 3 grid, row by row: value 5 is column 2, row 1, which is
  // right-aligned at mid-height. The order of TextAlign matters here.
  int column = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
  int lines = 0;
  forEachLine(*font, scale, begin, end, wrapWidth, [&](const char*, const char*) { ++lines; });
  float height = static_cast<float>(lines) * px;
  float y = row == 0 ? rect.y : row == 1 ? rect.y + (rect.w - height) * 0.5f : rect.y + rect.w - height;
  Vec2 caret{rect.x, y + px * 0.5f};
  forEachLine(*font, scale, begin, end, wrapWidth, [&](const char* s, const char* e) {
    float w = e > s ? font->CalcTextSizeA(px, FLT_MAX, 0.0f, s, e).x : 0.0f;
    float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.z - w) * 0.5f : rect.x + rect.z - w;
    if (dl && e > s) {
      dl->AddText(font, px, {x, y}, col, s, e);
      // Bold is the same line drawn again, shifted by px / 24 and at least one pixel: 2 pixels at
      // size 48.
      if (bold) dl->AddText(font, px, {x + std::max(1.0f, px / 24.0f), y}, col, s, e);
    }
    caret = {x + w, y + px * 0.5f};
    y += px;
  });
  return caret;
}

// The handle's centre travels the full width, so half of it hangs over at either end. At scale 1 a
// rectangle 40 high gets a track 12 high and a handle of radius 20.
void CanvasDrawer::drawSlider(ImDrawList& dl, const Slider& s, Vec4 rect, float scale) {
  float t = s.normalizedValue();
  float trackH = std::max(4.0f, rect.w * 0.3f), cy = rect.y + rect.w * 0.5f, r = trackH * 0.5f;
  dl.AddRectFilled({rect.x, cy - r}, {rect.x + rect.z, cy + r}, packColor(s.trackColor), r);
  float x = rect.x + rect.z * t;
  if (t > 0) dl.AddRectFilled({rect.x, cy - r}, {x, cy + r}, packColor(s.fillColor), r);
  Color handle = s.interactable ? s.handleColor : Color{s.handleColor.r * 0.6f, s.handleColor.g * 0.6f, s.handleColor.b * 0.6f, s.handleColor.a};
  float hr = std::max(rect.w * 0.5f, 6.0f * scale);
  dl.AddCircleFilled({x, cy}, hr, packColor({0, 0, 0, 0.25f}), 24);
  dl.AddCircleFilled({x, cy}, hr * 0.86f, packColor(handle), 24);
}

// An active label is painted by drawObject like other texts and only measured here; without one
// the field draws its own text and gets the caret from the same call.
void CanvasDrawer::drawFieldText(ImDrawList& dl, const InputField& f, Vec4 rect, float scale) {
  const Text* label = f.textComponent.get();
  Vec2 caret;
  float px;
  if (label && label->object().activeInHierarchy()) {
    // The label shows the text; find where it ends.
    Object& lo = label->object();
    px = label->fontSize * uiScaleOf(lo, engine_.ui().screenSize);
    // Size, alignment and wrapping must be those the label is drawn with, or the caret drifts off
    // the text. Bold does not change the measured width.
    caret = layoutText(nullptr, label->text, px, label->alignment, label->wrap, false, screenRectOf(lo, engine_.ui().screenSize), 0);
  } else {
    px = f.fontSize * scale;
    float pad = 10 * scale;
    Vec4 inner{rect.x + pad, rect.y, rect.z - 2 * pad, rect.w};
    caret = layoutText(&dl, f.text, px, TextAlign::MiddleLeft, false, false, inner, packColor(f.textColor));
  }
  if (!f.focused()) return;
  ImU32 col = packColor(f.textColor);
  if (!f.composition.empty()) {
    // The IME's word in progress, underlined at the caret.
    ImFont* font = fonts_.pick(px);
    float w = font ? font->CalcTextSizeA(px, FLT_MAX, 0, f.composition.c_str()).x : 0;
    if (font) dl.AddText(font, px, {caret.x, caret.y - px * 0.5f}, packColor({0.35f, 0.35f, 0.45f, 1}), f.composition.c_str());
    dl.AddLine({caret.x, caret.y + px * 0.45f}, {caret.x + w, caret.y + px * 0.45f}, col, std::max(1.0f, scale));
    caret.x += w;
  }
  // The caret blinks twice a second on the real clock (it blinks in a paused game too).
  if (std::fmod(engine_.time().realtimeSinceStartup, 1.0) < 0.55)
    dl.AddLine({caret.x + 1, caret.y - px * 0.45f}, {caret.x + 1, caret.y + px * 0.45f}, col, std::max(1.5f, 2 * scale));
}

void CanvasDrawer::drawBusyIndicator(ImDrawList& dl, Vec2 screen) {
  // Twelve spokes turning a step at a time; the large inverted style is bigger and dark
  // on a light backdrop, the normal one light on a dark backdrop.
  bool large = engine_.device().busyIndicatorStyle() == Device::IndicatorStyle::LargeInverted;
  // Sizes follow the screen height: at 1440 lines s is 2 and the normal radius is 52.
  float s = screen.y / 720.0f, radius = (large ? 52.0f : 26.0f) * s;
  ImVec2 c{screen.x * 0.5f, screen.y * 0.5f};
  Color spoke = large ? Color{0.2f, 0.2f, 0.22f, 1} : Color{1, 1, 1, 1};
  Color backdrop = large ? Color{0.95f, 0.95f, 0.95f, 0.85f} : Color{0, 0, 0, 0.55f};
  dl.AddRectFilled({c.x - radius * 1.5f, c.y - radius * 1.5f}, {c.x + radius * 1.5f, c.y + radius * 1.5f},
                   packColor(backdrop), radius * 0.35f);
  // Twelve steps a second make one turn: at 2.25 seconds, 27 % 12 is phase 3.
  int phase = static_cast<int>(engine_.time().realtimeSinceStartup * 12.0) % 12;
  for (int i = 0; i < 12; ++i) {
    float a = i * (2 * math::kPi / 12) - math::kPi / 2;
    // Adding 12 keeps the remainder from going negative. In phase 3, spoke 3 has fade 0 and full
    // alpha, spoke 2 has 11/12 and an alpha near 0.27.
    float fade = static_cast<float>((i - phase + 12) % 12) / 12.0f;
    Color col = spoke;
    col.a = 0.2f + 0.8f * (1 - fade);
    ImVec2 dir{std::cos(a), std::sin(a)};
    dl.AddLine({c.x + dir.x * radius * 0.45f, c.y + dir.y * radius * 0.45f}, {c.x + dir.x * radius, c.y + dir.y * radius},
               packColor(col), std::max(2.0f, radius * 0.16f));
  }
}

}  // namespace engine
