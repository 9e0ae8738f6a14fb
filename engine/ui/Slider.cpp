/*
 * Keeps a slider's value in range, tells listeners when it changes, and turns pointer positions
 * along the track into values.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::setValue(float v) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would pass through clamp and never equal value_, so it becomes the low end.
  float next = std::isnan(v) ? lo : std::clamp(v, lo, hi);
  if (wholeNumbers) next = std::round(next);
  if (next == value_) return;
  value_ = next;
  std::vector<std::function<void(float)>> listeners = listeners_;
  for (auto& f : listeners) f(value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::followPointer(Vec2 position) {
  if (!interactable) return;
  Vec4 r = screenRectOf(object(), engine().ui().screenSize);
  if (r.z <= 0) return;
  float t = std::clamp((position.x - r.x) / r.z, 0.0f, 1.0f);
  // Track at x 100, width 200, range 0 to 10: a press at 150 gives t 0.25 and value 2.5.
  setValue(minValue + t * (maxValue - minValue));
}

void Slider::onPointerDown(const PointerEvent& e) { followPointer(e.position); }

void Slider::onDrag(const PointerEvent& e) { followPointer(e.position); }

}  // namespace engine
