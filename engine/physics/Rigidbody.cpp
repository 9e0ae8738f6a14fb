/*
 * Gives a rigid body one set of accessors that work with or without a Bullet body behind it.
 * Settings are stored in the component's fields first, and most are then announced to the BodySet.
 * Motion and force calls wake the Bullet body and act on it directly; while there is none,
 * velocity_ and angularVelocity_ stand in. The body set is asked for a body in onEnable and to
 * drop it in onDisable, so calls outside that span touch only the fields.
 */
#include "engine/core/Object.h"
#include "engine/physics/BodySet.h"
#include "engine/physics/BulletWorld.h"

#include <algorithm>

namespace engine {
namespace {

btRigidBody* bulletBody(const Rigidbody& rb) { return static_cast<btRigidBody*>(rb.nativeBody()); }
// The body about to be pushed or set moving by game code: a sleeping one wakes first.
btRigidBody* wokenBody(const Rigidbody& rb) {
  btRigidBody* b = bulletBody(rb);
  // The forced form also wakes a body flagged static or kinematic, which Bullet's plain activate()
  // leaves as it is.
  if (b && !b->isActive()) b->activate(true);
  return b;
}
// Null without a native body, so a setter called before then just stores its field.
BodySet* bodySetOf(const Rigidbody& rb) {
  BulletWorld* w = rb.nativeBody() ? BulletWorld::of(rb) : nullptr;
  return w ? &w->bodySet() : nullptr;
}

// The inertia tensor in world axes times a vector (mass-independent torque wants it).
btVector3 worldInertiaTimes(const btRigidBody& b, const btVector3& v) {
  const btMatrix3x3& basis = b.getWorldTransform().getBasis();
  btVector3 local = basis.transpose() * v;
  // The transpose of a rotation is its inverse: v goes into body axes, is scaled by the principal
  // moments and comes back. With inertia (1, 2, 3) and the body turned 90 degrees about y, world x
  // lies along the body's z, so (1, 0, 0) gives (3, 0, 0).
  return basis * (local * b.getLocalInertia());
}

}  // namespace

// ---- settings --------------------------------------------------------------------------
// Setters return early when nothing changes: the game writes drag and constraints
// every step while a boat is airborne.

void Rigidbody::setMass(float m) {
  // The floor keeps f / mass_ in addForce finite. Clamping before the comparison makes a repeated
  // setMass(0) count as no change.
  m = std::max(m, 1e-6f);
  if (m == mass_) return;
  mass_ = m;
  // Must follow the store: massChanged is handed only this component, so it can find the new mass
  // nowhere else. The other setters keep the same order.
  if (BodySet* s = bodySetOf(*this)) s->massChanged(*this);
}

void Rigidbody::setDrag(float d) { drag_ = d; }
void Rigidbody::setAngularDrag(float d) { angularDrag_ = d; }

void Rigidbody::setUseGravity(bool g) {
  if (g == useGravity_) return;
  useGravity_ = g;
  if (BodySet* s = bodySetOf(*this)) s->flagsChanged(*this);
}

void Rigidbody::setKinematic(bool k) {
  if (k == kinematic_) return;
  kinematic_ = k;
  if (BodySet* s = bodySetOf(*this)) s->kinematicChanged(*this);
}

void Rigidbody::setConstraints(unsigned c) {
  if (c == constraints_) return;
  constraints_ = c;
  if (BodySet* s = bodySetOf(*this)) s->flagsChanged(*this);
}

void Rigidbody::setCenterOfMass(Vec3 c) {
  if (c == centerOfMass_) return;
  centerOfMass_ = c;
  if (BodySet* s = bodySetOf(*this)) s->centerOfMassChanged(*this);
}

// ---- motion ----------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = bulletBody(*this);
  return b ? toVec(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
  if (btRigidBody* b = wokenBody(*this)) {
    // A kinematic body ignores the write, and velocity_ stays untouched too, since velocity() does
    // not read it while a body exists.
    if (!kinematic_) b->setLinearVelocity(toBt(v));
  } else {
    velocity_ = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = bulletBody(*this);
  return b ? toVec(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (btRigidBody* b = wokenBody(*this)) {
    if (!kinematic_) b->setAngularVelocity(toBt(w));
  } else {
    angularVelocity_ = w;
  }
}

bool Rigidbody::isSleeping() const {
  btRigidBody* b = bulletBody(*this);
  return b && !b->isActive();
}

void Rigidbody::wakeUp() { wokenBody(*this); }

Vec3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* b = bulletBody(*this)) return toVec(b->getCenterOfMassPosition());
  // The offset is scaled, then rotated, then moved: at position (10, 0, 0), unrotated, with scale
  // 2, a centre of (0, -0.5, 0) lands at (10, -1, 0).
  return transform().position() + transform().rotation() * (centerOfMass_ * transform().lossyScale());
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
  // Adds the spin's share, w x r: turning at (0, 1, 0), a point 2 along x from the centre of mass
  // gains (0, 0, -2).
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// ---- forces ----------------------------------------------------------------------------
// Force and Acceleration act during the next step (and are then cleared, as Bullet
// does); Impulse and VelocityChange change the velocity at once.

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  // Tested before wokenBody, so a push on a kinematic body does not wake it.
  if (kinematic_) return;
  btRigidBody* b = wokenBody(*this);
  if (!b) {
    // Without a body only the instant modes count; Force and Acceleration need a step to act over
    // and are dropped.
    if (mode == ForceMode::VelocityChange) velocity_ += f;
    if (mode == ForceMode::Impulse) velocity_ += f / mass_;
    return;
  }
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(toBt(f)); break;
    case ForceMode::Acceleration: b->applyCentralForce(toBt(f * mass_)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(toBt(f)); break;
    case ForceMode::VelocityChange:
      // Bullet's impulse calls apply the linear factor themselves, but setLinearVelocity does not,
      // so it is multiplied in here to keep locked axes still.
      b->setLinearVelocity(b->getLinearVelocity() + toBt(f) * b->getLinearFactor());
      break;
  }
}

void Rigidbody::addRelativeForce(Vec3 f, ForceMode mode) { addForce(transform().rotation() * f, mode); }

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody* b = wokenBody(*this);
  if (!b) {
    // An Impulse is dropped here as well, because turning it into spin takes the inertia held by
    // the Bullet body.
    if (mode == ForceMode::VelocityChange) angularVelocity_ += t;
    return;
  }
  switch (mode) {
    case ForceMode::Force: b->applyTorque(toBt(t)); break;
    // Bullet multiplies torque by the inverse inertia, so multiplying by the inertia first leaves
    // t as the angular acceleration.
    case ForceMode::Acceleration: b->applyTorque(worldInertiaTimes(*b, toBt(t))); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(toBt(t)); break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + toBt(t) * b->getAngularFactor());
      break;
  }
}

void Rigidbody::addRelativeTorque(Vec3 t, ForceMode mode) { addTorque(transform().rotation() * t, mode); }

void Rigidbody::addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody* b = wokenBody(*this);
  if (!b) {
    // With no body the point of application is lost: the push changes linear velocity only.
    addForce(f, mode);
    return;
  }
  // Bullet takes the point as an offset from the centre of mass, in world axes.
  btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(toBt(f), rel); break;
    case ForceMode::Acceleration: b->applyForce(toBt(f * mass_), rel); break;
    case ForceMode::Impulse: b->applyImpulse(toBt(f), rel); break;
    // Scaled by mass so the impulse's division by mass cancels: a change of 3 at mass 200 is an
    // impulse of 600. The offset still adds spin.
    case ForceMode::VelocityChange: b->applyImpulse(toBt(f * mass_), rel); break;
  }
}

// ---- lifecycle -------------------------------------------------------------------------

void Rigidbody::awake() { listenToObject(); }

void Rigidbody::onEnable() {
  if (BulletWorld* w = BulletWorld::of(*this)) w->bodySet().addBody(*this);
}

void Rigidbody::onDisable() {
  if (BodySet* s = bodySetOf(*this)) s->removeBody(*this);
}

void Rigidbody::onDestroy() {}  // onDisable already took the body out of the world

void Rigidbody::onTransformWritten() {
  if (BodySet* s = bodySetOf(*this)) s->teleport(*this);
}

void Rigidbody::onLayerChanged() {}  // layers belong to the colliders

}  // namespace engine
