#pragma once
// Procedural meshes by name, shared by mesh colliders, the navigation mesh and the
// renderer, so that what a player sees is what a boat hits.
#include "engine/math/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::shapes {

/// A triangle mesh in its object's frame. Triangles do not share vertices (faces keep
/// their own normals); for each triangle (a, b, c) cross(b - a, c - a) points outward.
struct ShapeMesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position
  std::vector<Vec2> uvs;      // one per position, box-projected, 0..1 across the shape
  std::vector<std::uint32_t> indices;  // three per triangle
  std::size_t triangleCount() const { return indices.size() / 3; }
};

/// Builds the named shape at `size` (metres) into `out` (cleared first); false, with
/// `out` empty, for a name it does not know. The shapes:
///   "plane"          size.x by size.z in the xz plane at y = 0, centred, facing up
///   "box", "crate"   a box of `size`, centred
///   "wedge"          a ramp rising along +z from height 0 at -size.z/2 to size.y at
///                    +size.z/2, width size.x, standing on y = 0
///   "cylinder"       upright (y), diameters size.x and size.z, height size.y, centred
///   "cone"           upright, base at -size.y/2, tip at +size.y/2
///   "sphere"         an ellipsoid filling `size`, centred
///   "torus"          a ring lying in the xz plane, outer diameters size.x and size.z,
///                    tube thickness size.y
///   "buoy"           a cylinder with a cone on top, filling `size`, centred
///   "hull"           a boat hull, bow toward +z, filling `size`, centred
bool buildShapeMesh(std::string_view name, Vec3 size, ShapeMesh& out);

/// The same shape as a plain triangle list (three positions per triangle), appended to
/// `out`; false for an unknown name.
bool appendShapeTriangles(std::string_view name, Vec3 size, std::vector<Vec3>& out);

/// Whether buildShapeMesh knows `name`.
bool isKnownShape(std::string_view name);

}  // namespace engine::shapes
