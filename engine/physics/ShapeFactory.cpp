/*
 * Turns a collider's fields and its object's scale into a Bullet shape. shapeKeyOf takes a
 * snapshot of those inputs, buildShape works from that key, and the match functions later compare
 * it with the live collider to tell whether the shape is still current. Scale is baked into the
 * radii, extents and points rather than set on the Bullet shape. Mesh points are not in the key,
 * so buildShape needs the same collider the key was taken from.
 */
#include "engine/physics/ShapeFactory.h"

#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/MeshShapes.h"

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Compares each axis within 1e-4, so rounding in a scale worked out through parent transforms does
// not pass for a change.
bool near(Vec3 a, Vec3 b) {
  Vec3 d = glm::abs(a - b);
  return d.x <= 1e-4f && d.y <= 1e-4f && d.z <= 1e-4f;
}

// The casts are unchecked: `kind` must be what kindOf returned for this same collider.
Vec3 dimsOf(const Collider& c, ColliderKind kind) {
  switch (kind) {
    case ColliderKind::Box:
      return static_cast<const BoxCollider&>(c).size;
    case ColliderKind::Sphere:
      return {static_cast<const SphereCollider&>(c).radius, 0, 0};
    case ColliderKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return {cap.radius, cap.height, static_cast<float>(cap.direction)};
    }
    case ColliderKind::Mesh:
      return static_cast<const MeshCollider&>(c).size;
    case ColliderKind::None:
      break;
  }
  return Vec3(0);
}

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

std::unique_ptr<btCollisionShape> boxShape(Vec3 size, Vec3 scale) {
  // Mirrored scales are made positive and flat sides get some thickness. Size (2, 0, 4) at scale 1
  // gives half extents (1, 0.001, 2), and the margin below becomes 0.2 * 0.001 = 0.0002.
  Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-3f));
  auto shape = std::make_unique<btBoxShape>(toBt(half));
  // Bullet keeps its margin inside the box; a thin box needs a thinner margin.
  shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return shape;
}

std::unique_ptr<btCollisionShape> capsuleShape(const ShapeKey& k) {
  int axis = std::clamp(static_cast<int>(k.dims.z), 0, 2);
  Vec3 s = glm::abs(k.scale);
  // The radius follows the larger scale of the two axes across the capsule, as its section must
  // stay round.
  float across = axis == 0 ? maxAbs(s.y, s.z) : axis == 1 ? maxAbs(s.x, s.z) : maxAbs(s.x, s.y);
  float r = std::max(k.dims.x * across, 1e-3f);
  // Radius 0.5 and height 2 along y at scale (1, 3, 1) give r = 0.5 and h = 2 * 3 - 1 = 5. A
  // height below the two caps gives 0, which is a sphere.
  float h = std::max(k.dims.y * s[axis] - 2 * r, 0.0f);  // the straight part between the caps
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
  return std::make_unique<btCapsuleShape>(r, h);
}

void meshPoints(const MeshCollider& m, Vec3 scale, std::vector<Vec3>& out) {
  if (!m.vertices.empty())
    out = m.vertices;
  else
    shapes::appendShapeTriangles(m.mesh, m.size, out);
  // Drops an unfinished last triangle (7 points become 6), so the loop in meshShape can read i + 2
  // without running past the end.
  out.resize(out.size() / 3 * 3);
  for (Vec3& p : out) p *= scale;
}

BuiltShape meshShape(const MeshCollider& m, const ShapeKey& k) {
  std::vector<Vec3> tris;
  meshPoints(m, k.scale, tris);
  BuiltShape built;
  if (tris.empty()) {
    spdlog::warn("MeshCollider on '{}': no mesh named '{}' and no vertices; it collides with nothing",
                 m.object().path(), m.mesh);
    return built;
  }
  if (k.convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // `false` puts off the bounds update, which would otherwise run for every point;
    // recalcLocalAabb then does it once.
    for (Vec3 p : tris) hull->addPoint(toBt(p), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    built.shape = std::move(hull);
    return built;
  }
  built.triangles = std::make_unique<btTriangleMesh>();
  for (std::size_t i = 0; i < tris.size(); i += 3)
    built.triangles->addTriangle(toBt(tris[i]), toBt(tris[i + 1]), toBt(tris[i + 2]), false);
  // The Bullet shape keeps a bare pointer to the triangles, which is why BuiltShape owns both and
  // they must be kept together. `true` asks for a quantized tree, the only kind
  // SmallMeshRay::tryFor accepts.
  auto mesh = std::make_unique<btBvhTriangleMeshShape>(built.triangles.get(), true);
  // Null for a mesh above kMostTriangles. Otherwise it points into the shape's own tree, so it
  // must not be used after the shape is gone.
  built.smallMesh = SmallMeshRay::tryFor(*mesh);
  built.shape = std::move(mesh);
  return built;
}

}  // namespace

ColliderKind kindOf(const Collider& c) {
  // A collider of some other type ends as None, for which buildShape returns a null shape.
  if (dynamic_cast<const BoxCollider*>(&c)) return ColliderKind::Box;
  if (dynamic_cast<const SphereCollider*>(&c)) return ColliderKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ColliderKind::Capsule;
  if (dynamic_cast<const MeshCollider*>(&c)) return ColliderKind::Mesh;
  return ColliderKind::None;
}

ShapeKey shapeKeyOf(const Collider& c, ColliderKind kind, bool convex) {
  ShapeKey k;
  k.kind = kind;
  k.trigger = c.isTrigger;
  // Cleared for other kinds, whose shape does not depend on it.
  k.convex = convex && kind == ColliderKind::Mesh;
  k.center = c.center;
  k.dims = dimsOf(c, kind);
  k.scale = c.transform().lossyScale();
  if (kind == ColliderKind::Mesh) {
    const auto& m = static_cast<const MeshCollider&>(c);
    k.mesh = m.mesh;
    // Only the count is recorded: moving vertices without changing their number leaves the key
    // matching.
    k.vertexCount = m.vertices.size();
  }
  return k;
}

bool shapeFieldsMatch(const ShapeKey& key, const Collider& c, bool convex) {
  if (key.trigger != c.isTrigger || key.center != c.center) return false;
  if (key.kind == ColliderKind::Mesh) {
    const auto& m = static_cast<const MeshCollider&>(c);
    if (key.convex != convex || key.mesh != m.mesh || key.vertexCount != m.vertices.size()) return false;
  }
  // Exact comparison is enough here, as these are stored fields copied unchanged into the key, not
  // computed values like the scale.
  return key.dims == dimsOf(c, key.kind);
}

bool shapeKeyMatches(const ShapeKey& key, const Collider& c, bool convex) {
  // Fields go first, so the transform's scale is worked out only when they all agree.
  return shapeFieldsMatch(key, c, convex) && near(key.scale, c.transform().lossyScale());
}

BuiltShape buildShape(const Collider& c, const ShapeKey& key) {
  BuiltShape built;
  switch (key.kind) {
    case ColliderKind::Box:
      built.shape = boxShape(key.dims, key.scale);
      break;
    case ColliderKind::Sphere: {
      Vec3 s = glm::abs(key.scale);
      // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, -3)
      // becomes 1.5.
      built.shape = std::make_unique<btSphereShape>(std::max(key.dims.x * std::max({s.x, s.y, s.z}), 1e-3f));
      break;
    }
    case ColliderKind::Capsule:
      built.shape = capsuleShape(key);
      break;
    case ColliderKind::Mesh:
      built = meshShape(static_cast<const MeshCollider&>(c), key);
      break;
    case ColliderKind::None:
      break;
  }
  return built;
}

}  // namespace engine
