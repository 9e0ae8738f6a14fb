/*
 * Passes a collider's life cycle and edits on to the physics world of its engine, which does the
 * work. Nothing happens when that engine has no BulletWorld, and moves, layer changes and
 * disabling also return early while native_ is unset.
 */
#include "engine/core/Object.h"
#include "engine/physics/BodySet.h"
#include "engine/physics/BulletWorld.h"

namespace engine {

// A record's answer is final, even when it names no body; only a collider without one searches
// from its object.
Rigidbody* Collider::attachedRigidbody() const {
  if (ColliderRecord* r = BodySet::recordOf(*this)) return r->body ? r->body->rb : nullptr;
  return BodySet::bodyAbove(object());
}

void Collider::shapeChanged() {
  if (ColliderRecord* r = BodySet::recordOf(*this))
    if (BulletWorld* w = BulletWorld::of(*this)) w->bodySet().shapeChanged(*r);
}

void Collider::awake() { listenToObject(); }

void Collider::onEnable() {
  if (BulletWorld* w = BulletWorld::of(*this)) w->colliderEnabled(*this);
}

void Collider::onDisable() {
  if (!native_) return;
  if (BulletWorld* w = BulletWorld::of(*this)) w->colliderDisabled(*this);
}

void Collider::onDestroy() {}  // onDisable already took it out of the world

void Collider::onTransformWritten() {
  if (!native_) return;
  if (BulletWorld* w = BulletWorld::of(*this)) w->bodySet().colliderMoved(*this);
}

void Collider::onLayerChanged() {
  if (!native_) return;
  if (BulletWorld* w = BulletWorld::of(*this)) w->bodySet().layerChanged(*this);
}

}  // namespace engine
