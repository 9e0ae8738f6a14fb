#include "engine/physics/PrimitiveRay.h"

#include <algorithm>

namespace engine {

bool PrimitiveRay::boxEntry(const btVector3& half, const btVector3& from, const btVector3& to, btScalar& t,
                            btVector3& normal) {
  // The slab test: the segment is inside the box where it is inside all three slabs;
  // it enters through the face of the slab it enters last.
  const btVector3 d = to - from;
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == btScalar(0)) {  // parallel to this slab: inside it all along, or never
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    btScalar near = (-half[i] - from[i]) / d[i], far = (half[i] - from[i]) / d[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      axis = i;
    }
    leave = std::min(leave, far);
  }
  // Starting inside (enter < 0) is no hit, as for Bullet's convex cast.
  if (axis < 0 || enter > leave || enter < btScalar(0) || enter > btScalar(1)) return false;
  t = enter;
  normal.setZero();
  normal[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
  return true;
}

bool PrimitiveRay::sphereEntry(btScalar radius, const btVector3& from, const btVector3& to, btScalar& t,
                               btVector3& normal) {
  const btVector3 d = to - from;
  const btScalar length2 = d.length2();
  const btScalar r2 = radius * radius;
  if (!(length2 > 0) || from.length2() < r2) return false;  // no ray, or starting inside
  const btScalar along = -from.dot(d) / length2;            // t of the point nearest the centre
  if (along <= 0) return false;                             // heading away
  // From the nearest point rather than the quadratic's discriminant: no cancellation
  // for long rays passing close by.
  const btScalar miss2 = (from + d * along).length2();
  if (miss2 > r2) return false;
  const btScalar enter = along - btSqrt((r2 - miss2) / length2);
  if (enter < btScalar(0) || enter > btScalar(1)) return false;
  t = enter;
  normal = (from + d * enter).normalized();
  return true;
}

bool PrimitiveRay::cast(const btCollisionShape& shape, const btVector3& from, const btVector3& to,
                        const btMatrix3x3& outer, const btMatrix3x3* inner, const btCollisionObject& object, int child,
                        btCollisionWorld::RayResultCallback& result) {
  btScalar t = 1;
  btVector3 normal;
  const bool hit = shape.getShapeType() == BOX_SHAPE_PROXYTYPE
                       ? boxEntry(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, to, t, normal)
                       : sphereEntry(static_cast<const btSphereShape&>(shape).getRadius(), from, to, t, normal);
  if (!hit || !(t < result.m_closestHitFraction)) return false;
  btVector3 world = outer * (inner ? *inner * normal : normal);
  world.normalize();
  // A compound's child is named as Bullet's compound ray test names it.
  btCollisionWorld::LocalShapeInfo info;
  info.m_shapePart = -1;
  info.m_triangleIndex = child;
  btCollisionWorld::LocalRayResult r(&object, child >= 0 ? &info : nullptr, world, t);
  result.addSingleResult(r, true);
  return true;
}

}  // namespace engine
