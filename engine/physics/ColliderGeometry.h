#pragma once
// The surface of a collider as world-space triangles, as Bullet sees it (boxes, spheres
// and meshes exactly; a capsule as its bounding box). Navigation builds from it.
#include "engine/physics/Physics.h"

#include <vector>

namespace engine {

/// Appends the collider's triangles (three points each, world space) to `out`.
void appendColliderTriangles(const Collider& c, std::vector<Vec3>& out);

}  // namespace engine
