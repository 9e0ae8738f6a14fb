/*
 * Hands out the contact that the last wheel step left, and joins or leaves the world's wheel
 * solver as the collider is enabled or disabled.
 */
#include "engine/core/Object.h"
#include "engine/physics/WheelSolver.h"

namespace engine {

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  hit.collider = hitCollider_.get();  // the ground may have gone since the last step
  return hit.collider != nullptr;
}

void WheelCollider::onEnable() {
  if (BulletWorld* w = BulletWorld::of(*this)) w->wheels().add(*this);
}

void WheelCollider::onDisable() {
  if (BulletWorld* w = BulletWorld::of(*this)) w->wheels().remove(*this);
  // Without this reset a disabled wheel would go on reporting its last contact.
  grounded_ = false;
  hit_ = WheelHit{};
  hitCollider_.reset();
  rpm_ = 0;
  compression_ = 0;
}

}  // namespace engine
