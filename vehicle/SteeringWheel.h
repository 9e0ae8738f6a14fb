#pragma once
// The on-screen steering wheel ("VantorCanvas/SteeringWheelPanel/Wheel"): the player
// grabs it and turns it; it springs back to the middle when let go. Its `value` is the
// steering it asks for, -1 (full left) .. 1 (full right).
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
struct PointerEvent;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class SteeringWheel : public engine::Behaviour {
 public:
  /// Wheel turn at full lock, degrees either way.
  float maxAngle = 180;
  /// How fast the wheel returns to the middle after release, degrees per second.
  float returnSpeed = 540;

  float value() const { return angle_ / maxAngle; }
  float angle() const { return angle_; }
  bool held() const { return held_; }

  void onPointerDown(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;
  void onDisable() override;
  void update() override;

  static void reflect(engine::TypeBuilder<SteeringWheel>& t);

 private:
  float pointerAngle(engine::Vec2 screenPoint) const;
  float angle_ = 0;
  float grabAngle_ = 0;  // pointer angle minus wheel angle at the press
  bool held_ = false;
};

}  // namespace zelkar
