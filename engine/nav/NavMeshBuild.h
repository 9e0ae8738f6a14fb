#pragma once
// engine/nav internals: the level geometry the navigation mesh is built from, and the
// Recast build itself (one tile covering the water).
#include "engine/nav/Nav.h"

#include <string>
#include <vector>

namespace engine {

class Scene;

struct NavBuildInput {
  std::vector<Vec3> water;      // walkable triangles (three points each, world space)
  std::vector<Vec3> obstacles;  // triangles whose footprints block the water under them
  std::vector<float> floors;    // per obstacle triangle: the lowest point of its collider
};

/// Water: solid mesh and box colliders without a body on layer 10; obstacles: every
/// other solid collider without a body. Only live colliders count.
void gatherNavInput(Scene& scene, NavBuildInput& out);

struct NavBuildResult {
  dtNavMesh* mesh = nullptr;  // owned by the caller (dtFreeNavMesh)
  int polygons = 0;
  std::string error;
};

NavBuildResult buildNavMesh(const NavBuildInput& in, const NavSettings& s);

}  // namespace engine
