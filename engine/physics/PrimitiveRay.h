#pragma once
// engine/physics internals: rays against the boxes and spheres colliders are built from,
// solved exactly. Bullet casts a ray at any convex shape with its general convex cast,
// an iterative search over support points of some thousands of instructions; courses
// are full of boxes (banks, crates, hulls) and buoys are spheres, so these take a slab
// test or a quadratic instead. A hit is handed over as btCollisionWorld::rayTestSingle
// hands one: the whole shape counts (Bullet keeps a box's margin inside its extents, and
// a sphere's margin is its radius), the fraction runs along from->to, the normal is in
// world space and faces the ray, a ray starting inside the shape does not hit it, and
// only a hit nearer than the callback's closest is reported. Bullet's search stops
// within a centimetre of the surface, so its fractions and its normals at edges differ
// from these by that much.
#include <btBulletCollisionCommon.h>

namespace engine {

class PrimitiveRay {
 public:
  /// Whether `shape` is tested here (boxes and spheres); others take Bullet's path.
  static bool handles(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
  }

  /// The ray from `from` to `to`, given in the shape's own frame, against `shape` (one
  /// that `handles`). `outer * inner` turns the shape's frame into world space (`inner`
  /// may be null: the compound's child transform, if any). `child` names the compound
  /// child in the hit (-1: the object's own shape). True when a hit went to `result`.
  static bool cast(const btCollisionShape& shape, const btVector3& from, const btVector3& to,
                   const btMatrix3x3& outer, const btMatrix3x3* inner, const btCollisionObject& object, int child,
                   btCollisionWorld::RayResultCallback& result);

  /// The entry of the segment `from` + t (`to` - `from`), t in [0, 1], into the box of
  /// half extents `half` about the origin: its t and the outward normal of the face it
  /// enters through. False when it misses or starts inside.
  static bool boxEntry(const btVector3& half, const btVector3& from, const btVector3& to, btScalar& t,
                       btVector3& normal);

  /// The same for the sphere of `radius` about the origin.
  static bool sphereEntry(btScalar radius, const btVector3& from, const btVector3& to, btScalar& t,
                          btVector3& normal);
};

}  // namespace engine
