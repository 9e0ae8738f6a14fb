#pragma once
// engine/physics internals: Bullet shapes built from collider fields, and the key that
// tells when those fields (or the object's scale) have changed.
#include "engine/physics/Physics.h"
#include "engine/physics/SmallMeshRay.h"

#include <memory>
#include <string>

class btCollisionShape;
class btTriangleMesh;

namespace engine {

enum class ColliderKind { None, Box, Sphere, Capsule, Mesh };

/// The fields a collider's shape was built from.
struct ShapeKey {
  ColliderKind kind = ColliderKind::None;
  bool trigger = false;
  bool convex = false;  // a mesh collider built as a convex hull (it rides a moving body)
  Vec3 center{0};
  Vec3 dims{0};         // size, or (radius, height, direction)
  Vec3 scale{1};
  std::string mesh;
  std::size_t vertexCount = 0;
};

/// A Bullet shape with the triangle data it reads (mesh colliders only).
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;
  /// Rays against a static mesh of a few triangles (the water plane) take this path.
  std::unique_ptr<SmallMeshRay> smallMesh;
};

ColliderKind kindOf(const Collider& c);

/// The key of a collider as it is now (`convex`: it will ride a non-kinematic body).
ShapeKey shapeKeyOf(const Collider& c, ColliderKind kind, bool convex);

/// Whether the collider still matches the key it was built from (no allocation).
bool shapeKeyMatches(const ShapeKey& key, const Collider& c, bool convex);
/// The same for the collider's own fields only, leaving out the object's scale (which
/// changes only when game code writes a transform).
bool shapeFieldsMatch(const ShapeKey& key, const Collider& c, bool convex);

/// The shape for a key (null when there is nothing to collide with, such as a mesh
/// collider naming an unknown mesh). `center` is not part of the shape.
BuiltShape buildShape(const Collider& c, const ShapeKey& key);

}  // namespace engine
