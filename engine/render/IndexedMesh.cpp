#include "engine/render/IndexedMesh.h"

#include <array>
#include <unordered_map>

namespace engine {

namespace {

template <std::size_t N>
struct FloatsHash {
  std::size_t operator()(const std::array<float, N>& v) const {
    std::size_t h = 1469598103934665603ull;
    for (float f : v) h = (h ^ std::hash<float>()(f)) * 1099511628211ull;
    return h;
  }
};

using Place = std::array<float, 5>;   // position and texture coordinate
using Corner = std::array<float, 8>;  // and the normal

Place placeOf(const MeshVertex& v) { return {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y}; }
Corner cornerOf(const MeshVertex& v) {
  return {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.normal.x, v.normal.y, v.normal.z};
}

class CornerTable {
 public:
  explicit CornerTable(std::vector<MeshVertex>& out) : out_(out) {}
  bool hasExact(const MeshVertex& v) const { return exact_.count(cornerOf(v)) != 0; }
  bool hasPlace(const MeshVertex& v) const { return places_.count(placeOf(v)) != 0; }
  /// A corner with this normal: it lights the triangle.
  std::uint32_t exact(const MeshVertex& v) {
    auto it = exact_.find(cornerOf(v));
    return it != exact_.end() ? it->second : add(v);
  }
  /// Any corner at this place: its normal is never read.
  std::uint32_t any(const MeshVertex& v) {
    auto it = places_.find(placeOf(v));
    return it != places_.end() ? it->second : add(v);
  }

 private:
  std::uint32_t add(const MeshVertex& v) {
    auto index = static_cast<std::uint32_t>(out_.size());
    out_.push_back(v);
    exact_.emplace(cornerOf(v), index);
    places_.emplace(placeOf(v), index);
    return index;
  }
  std::vector<MeshVertex>& out_;
  std::unordered_map<Corner, std::uint32_t, FloatsHash<8>> exact_;
  std::unordered_map<Place, std::uint32_t, FloatsHash<5>> places_;
};

// How many triangles meet at each corner with the normal it has there.
using Meetings = std::unordered_map<Corner, int, FloatsHash<8>>;

int lastCornerTurn(const CornerTable& table, const Meetings& meetings, const MeshVertex* v) {
  // Turned only when that saves a corner: a turned triangle is filled the same, but its
  // texture and depth are worked out from another corner, off by a rounding here and there.
  if (table.hasExact(v[2]) || !table.hasPlace(v[2])) return 0;
  for (int turn = 1; turn < 3; ++turn)
    if (table.hasExact(v[(turn + 2) % 3])) return turn;
  // A new lighting corner where the most triangles of this normal meet (the middle of a
  // fan), so the next ones find it made; a corner at a new place costs nothing extra.
  int best = 0, bestScore = -1;
  for (int turn = 0; turn < 3; ++turn) {
    const MeshVertex& c = v[(turn + 2) % 3];
    int score = meetings.at(cornerOf(c)) * 2 + (table.hasPlace(c) ? 0 : 1);
    if (score > bestScore) best = turn, bestScore = score;
  }
  return best;
}

}  // namespace

IndexedMesh IndexedMesh::build(const MeshData& data, Uv uv) {
  IndexedMesh m;
  m.indices.reserve(data.vertices.size());
  std::vector<MeshVertex> source = data.vertices;
  if (uv == Uv::Dropped)
    for (MeshVertex& v : source) v.uv = Vec2(0);
  Meetings meetings;
  for (const MeshVertex& v : source) ++meetings[cornerOf(v)];
  CornerTable table(m.vertices);
  for (const MeshPart& p : data.parts) {
    int first = static_cast<int>(m.indices.size());
    for (int t = p.firstVertex; t + 2 < p.firstVertex + p.vertexCount; t += 3) {
      const MeshVertex* v = &source[static_cast<std::size_t>(t)];
      // Turn the triangle so that its last corner, the one that lights it, is shared
      // with as many triangles of its normal as can be.
      int turn = lastCornerTurn(table, meetings, v);
      std::uint32_t a = table.any(v[turn]), b = table.any(v[(turn + 1) % 3]);
      std::uint32_t c = table.exact(v[(turn + 2) % 3]);
      m.indices.insert(m.indices.end(), {a, b, c});
    }
    m.parts.push_back({first, static_cast<int>(m.indices.size()) - first});
  }
  return m;
}

}  // namespace engine
