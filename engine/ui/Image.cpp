#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::setFillAmount(float v) {
  // NaN would slip through clamp; a gauge fed a NaN reads as empty.
  fillAmount_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace engine
