#include "engine/physics/DynamicsWorld.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

bool sameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;  // the fourth lane is padding
}

bool sameBits(const btTransform& a, const btTransform& b) {
  const btMatrix3x3 &p = a.getBasis(), &q = b.getBasis();
  return sameBits(a.getOrigin(), b.getOrigin()) && sameBits(p[0], q[0]) && sameBits(p[1], q[1]) &&
         sameBits(p[2], q[2]);
}

bool isStill(const btRigidBody& body) {
  const btVector3 zero(0, 0, 0);
  // == rather than bits: a -0 speed stays -0 under damping and moves nothing either.
  return body.getLinearVelocity() == zero && body.getAngularVelocity() == zero;
}

}  // namespace

void DynamicsWorld::updateAabbs() {
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (m_forceUpdateAllAabbs || o->isActive()) updateBounds(*o, threshold);
  }
}

void DynamicsWorld::updateBounds(btCollisionObject& o, const btVector3& threshold) {
  // Bullet's own update, less its second box when the two poses are the same to the
  // byte (the union of a box with itself is that box).
  const bool swept = getDispatchInfo().m_useContinuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                     !o.isStaticOrKinematicObject();
  if (!swept || std::memcmp(&o.getWorldTransform(), &o.getInterpolationWorldTransform(), sizeof(btTransform)) != 0) {
    updateSingleAabb(&o);
    return;
  }
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  lo -= threshold;
  hi += threshold;
  // A body grown beyond all bounds: Bullet's own update takes it out of the simulation.
  if (!o.isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) {
    updateSingleAabb(&o);
    return;
  }
  getBroadphase()->setAabb(o.getBroadphaseHandle(), lo, hi, m_dispatcher1);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  const int n = m_nonStaticRigidBodies.size();
  if (still_.size() != static_cast<std::size_t>(n)) still_.assign(n, StillPrediction{});
  for (int i = 0; i < n; ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    StillPrediction& s = still_[i];
    const bool still = isStill(*body);
    // Damping scales a zero speed to zero, and the prediction from the same pose with
    // no speed is the pose it gave before: both calls below would change nothing.
    if (still && s.valid && s.timeStep == timeStep && sameBits(s.from, body->getWorldTransform()) &&
        sameBits(s.to, body->getInterpolationWorldTransform()))
      continue;
    // Without damping (the game's bodies leave Bullet's off: drag is ours) it scales
    // the speeds by pow(1, dt), which is exactly 1.
    if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    s.valid = still;
    if (still) {
      s.from = body->getWorldTransform();
      s.to = body->getInterpolationWorldTransform();
      s.timeStep = timeStep;
    }
  }
}

}  // namespace engine
