#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <algorithm>

namespace engine {

float Canvas::scaleFactor(Vec2 screen) const {
  // Match by height: a 16:9 reference laid out on a wider or narrower screen keeps its
  // vertical proportions, and horizontal anchors absorb the difference.
  if (referenceResolution.y <= 0) return 1.0f;
  return screen.y / referenceResolution.y;
}

namespace {

struct Layout {
  Vec2 min;    // bottom left, pixels, y up from the bottom of the screen
  Vec2 size;   // pixels
  Vec2 scale;  // pixels per reference unit on each axis (canvas scale times local scales)
};

const Canvas* ownCanvas(const Object& o) {
  for (const auto& c : o.components())
    if (auto* canvas = dynamic_cast<const Canvas*>(c.get())) return canvas;
  return nullptr;
}

Layout layoutOf(const Object& o, Vec2 screen) {
  if (const Canvas* canvas = ownCanvas(o)) {
    float s = canvas->scaleFactor(screen);
    return {{0, 0}, screen, {s, s}};
  }
  Layout parent = o.parent() ? layoutOf(*o.parent(), screen)
                             : Layout{{0, 0}, screen, Vec2(screen.y / 720.0f)};
  const RectTransform* rt = o.getComponent<RectTransform>();
  if (!rt) return parent;  // a plain object fills its parent
  Vec2 lo = parent.min + rt->anchorMin * parent.size;
  Vec2 hi = parent.min + rt->anchorMax * parent.size;
  Vec2 local{o.transform().localScale().x, o.transform().localScale().y};
  Vec2 size = (hi - lo) + rt->sizeDelta * parent.scale;
  Vec2 pivotAt = lo + (hi - lo) * rt->pivot + rt->anchoredPosition * parent.scale;
  size *= local;  // a scaled element grows about its pivot
  return {pivotAt - rt->pivot * size, size, parent.scale * local};
}

}  // namespace

Vec4 screenRectOf(const Object& o, Vec2 screen) {
  Layout l = layoutOf(o, screen);
  // Flip to screen pixels: y down from the top left.
  return {l.min.x, screen.y - (l.min.y + l.size.y), l.size.x, l.size.y};
}

float uiScaleOf(const Object& o, Vec2 screen) { return layoutOf(o, screen).scale.y; }

Vec4 RectTransform::screenRect(Vec2 screen) const { return screenRectOf(object(), screen); }

bool RectTransform::contains(Vec2 screen, Vec2 point) const {
  Vec4 r = screenRect(screen);
  // Negative sizes (anchors crossed) still describe a rectangle.
  float x0 = std::min(r.x, r.x + r.z), x1 = std::max(r.x, r.x + r.z);
  float y0 = std::min(r.y, r.y + r.w), y1 = std::max(r.y, r.y + r.w);
  return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1;
}

}  // namespace engine
