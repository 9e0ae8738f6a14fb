#pragma once
// The procedural meshes the renderer draws, by name, at unit size (the renderer scales
// them by MeshRenderer::size). They keep the dimensions of the collider shapes of the
// same name (engine/physics/MeshShapes.h), so what a player sees is what a boat hits:
//   "plane"  1 x 1 in the xz plane at y = 0, facing up
//   "box"    a unit cube, centred; "crate" the same cube with framed, recessed panels
//   "wedge"  a ramp rising along +z from 0 at z = -0.5 to height 1 at z = +0.5, on y = 0
//   "cylinder", "cone", "buoy"  upright (y), diameter 1, height 1, centred; the buoy's
//            float is part 0, its top part 1; a crate's frames part 0, its panels part 1
//   "sphere" diameter 1, centred; "torus" a ring in the xz plane, outer diameter 1, tube
//            thickness `tube` (the renderer builds one per thickness-to-diameter ratio)
//   "hull"   a boat hull with a deck (part 0, the paint) and a cockpit with its windscreen
//            (part 1), bow toward +z, filling the unit box
// Faces are flat (each triangle has its own normal); for a triangle (a, b, c),
// cross(b - a, c - a) points outward.
#include "engine/math/Math.h"

#include <string_view>
#include <vector>

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

/// A run of triangles drawn with one material: part i uses the renderer's material i
/// (or its last one).
struct MeshPart {
  int firstVertex = 0;
  int vertexCount = 0;
};

struct MeshData {
  std::vector<MeshVertex> vertices;  // three per triangle
  std::vector<MeshPart> parts;
  Vec3 boundsMin{0};
  Vec3 boundsMax{0};
  /// Radius of the sphere around the origin that holds every vertex.
  float radius = 0;
};

/// How finely a mesh is built: the renderer picks by the size the object has on screen.
enum class MeshDetail {
  Full,    // near: the shape as modelled
  Coarse,  // under about 25 pixels across at 720 lines: fewer segments, no crate panels
  Far,     // under about 8 pixels: the fewest faces that still read as the shape
};

/// Builds the named mesh; false (and `out` empty) for a name it does not know.
/// `tube` is the torus' tube thickness over its outer diameter. The coarser details
/// keep the parts and the size (round shapes may lose a little of their width
/// between the corners of their polygon).
bool buildMesh(std::string_view name, MeshData& out, float tube = 0.1f, MeshDetail detail = MeshDetail::Full);
bool isKnownMesh(std::string_view name);

}  // namespace engine
