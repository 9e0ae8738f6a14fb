#pragma once
// A mesh as the GPU takes it: shared corners and a list of indices.
#include "engine/render/Meshes.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Flat faces take their light from the last corner of each triangle (the provoking
/// vertex); the other two corners only place the triangle and its texture. So a corner
/// is shared by every triangle that meets it with the same position and texture
/// coordinate, whatever their normals, and a triangle is turned (its winding kept) so
/// that its last corner carries its own normal. Drawn without a texture, corners are
/// shared by position alone (their texture coordinates are left at zero). The vertex
/// stage then runs for a third to two thirds fewer corners than one per face corner.
struct IndexedMesh {
  struct Range {
    int firstIndex, indexCount;
  };
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, in the order of the source
  std::vector<Range> parts;            // the source's parts, as index ranges

  enum class Uv { Kept, Dropped };
  static IndexedMesh build(const MeshData& data, Uv uv = Uv::Kept);
};

}  // namespace engine
