/*
 * Builds a collider's triangles around its own origin, then moves the new ones into world space.
 */
#include "engine/physics/ColliderGeometry.h"

#include "engine/core/Object.h"
#include "engine/physics/MeshShapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

void localTriangles(const Collider& c, std::vector<Vec3>& out) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    shapes::appendShapeTriangles("box", box->size, out);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    shapes::appendShapeTriangles("sphere", Vec3(2 * sphere->radius), out);
  } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    // The box is a diameter wide and never shorter than that: radius 0.5, height 2, direction 1
    // gives (1, 2, 1), and height 0.3 gives (1, 1, 1).
    Vec3 size(2 * cap->radius);
    size[std::clamp(cap->direction, 0, 2)] = std::max(cap->height, 2 * cap->radius);
    shapes::appendShapeTriangles("box", size, out);
  } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    // Rounds down to whole triangles, so 8 vertices give 6 points.
    if (!mesh->vertices.empty())
      out.insert(out.end(), mesh->vertices.begin(), mesh->vertices.begin() + mesh->vertices.size() / 3 * 3);
    else
      shapes::appendShapeTriangles(mesh->mesh, mesh->size, out);
  }
}

}  // namespace

void appendColliderTriangles(const Collider& c, std::vector<Vec3>& out) {
  // Points already in `out` belong to earlier callers and must not be transformed again.
  std::size_t first = out.size();
  localTriangles(c, out);
  const Mat4 m = glm::translate(c.transform().localToWorld(), c.center);
  for (std::size_t i = first; i < out.size(); ++i) out[i] = Vec3(m * Vec4(out[i], 1));
}

}  // namespace engine
