#include "vehicle/SteeringWheel.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace zelkar {

namespace {
// Wraps an angle difference into -180..180 degrees, so a drag across the bottom of the
// wheel does not jump a full turn.
float wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
}  // namespace

float SteeringWheel::pointerAngle(engine::Vec2 p) const {
  engine::Vec4 r = engine::screenRectOf(object(), engine().ui().screenSize);
  engine::Vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  engine::Vec2 d = p - centre;
  // Screen y grows downward: straight up is 0 degrees, clockwise (to the right) positive.
  return std::atan2(d.x, -d.y) * engine::math::kRad2Deg;
}

void SteeringWheel::onPointerDown(const engine::PointerEvent& e) {
  held_ = true;
  grabAngle_ = pointerAngle(e.position) - angle_;
}

void SteeringWheel::onDrag(const engine::PointerEvent& e) {
  if (!held_) return;
  float wanted = pointerAngle(e.position) - grabAngle_;
  angle_ = std::clamp(angle_ + wrap180(wanted - angle_), -maxAngle, maxAngle);
  transform().setLocalEulerAngles({0, 0, -angle_});
}

void SteeringWheel::onPointerUp(const engine::PointerEvent&) { held_ = false; }

void SteeringWheel::onDisable() {
  held_ = false;
  angle_ = 0;
}

void SteeringWheel::update() {
  if (held_ || angle_ == 0) return;
  // The wheel springs back in real time, so it also centres while the game is paused.
  angle_ = engine::math::moveTowards(angle_, 0.0f, returnSpeed * time().unscaledDeltaTime);
  transform().setLocalEulerAngles({0, 0, -angle_});
}

void SteeringWheel::reflect(engine::TypeBuilder<SteeringWheel>& t) {
  t.field("maxAngle", &SteeringWheel::maxAngle).field("returnSpeed", &SteeringWheel::returnSpeed);
}

}  // namespace zelkar
