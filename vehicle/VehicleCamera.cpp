/*
 * Eases a yaw and a position toward the boat after each frame's updates. lateUpdate turns the
 * boat's forward axis into a yaw, and placeAt turns that yaw into a camera position and rotation.
 * Both depend on placed_: while it is false they snap instead of easing, and start clears it so a
 * new run does not sweep in from an old position.
 */
#include "vehicle/VehicleCamera.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace zelkar {

namespace math = engine::math;
using engine::Vec3;

void VehicleCamera::start() {
  if (!target) target = object().root();
  placed_ = false;
}

void VehicleCamera::lateUpdate() {
  engine::Object* boat = target.get();
  if (!boat) return;
  const engine::Transform& bt = boat->transform();
  // Follow the heading only: the yaw of the boat's forward axis laid flat.
  Vec3 f = bt.forward();
  if (std::fabs(f.x) + std::fabs(f.z) < 1e-4f) f = bt.up() * -1.0f;  // nose straight up or down
  float boatYaw = std::atan2(f.x, f.z) * math::kRad2Deg;
  const float dt = time().deltaTime;
  if (!placed_) {
    yaw_ = boatYaw;
    placeAt(yaw_, 1.0f);
    placed_ = true;
    return;
  }
  float diff = std::fmod(boatYaw - yaw_ + 540.0f, 360.0f) - 180.0f;
  yaw_ += diff * std::min(1.0f, turnRate * dt);
  // The cap stops a long frame from overshooting: at followRate 6, a dt of 0.25 would give 1.5.
  placeAt(yaw_, std::min(1.0f, followRate * dt));
}

void VehicleCamera::placeAt(float yawDegrees, float t) {
  const engine::Transform& bt = target.get()->transform();
  Vec3 boat = bt.position();
  float yr = yawDegrees * math::kDeg2Rad;
  // Points along the heading, so subtracting it puts the camera behind: yaw 0 gives (0, 0, 1).
  Vec3 back{std::sin(yr), 0, std::cos(yr)};
  Vec3 wanted = boat - back * distance + Vec3{0, height, 0};
  Vec3 at = placed_ ? math::lerp(smoothed_, wanted, t) : wanted;
  smoothed_ = at;
  engine::Transform& ct = transform();
  Vec3 look = boat + Vec3{0, lookHeight, 0} - at;
  ct.setPositionAndRotation(at, math::lookRotation(math::normalized(look)));
}

void VehicleCamera::reflect(engine::TypeBuilder<VehicleCamera>& t) {
  t.field("target", &VehicleCamera::target)
      .field("distance", &VehicleCamera::distance)
      .field("height", &VehicleCamera::height)
      .field("lookHeight", &VehicleCamera::lookHeight)
      .field("followRate", &VehicleCamera::followRate)
      .field("turnRate", &VehicleCamera::turnRate);
}

}  // namespace zelkar
