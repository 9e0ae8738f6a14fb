#pragma once
// engine/physics internals: a flat grid over x/z of the static collision objects
// (scenery and triggers without a body), for ray casts. A course holds hundreds of
// banks, ramps and volumes that never move, and the water plane under all of them;
// Bullet's broadphase tree mixes them with the boats and visits dozens of nodes per ray
// to find one or two objects. The grid hands a short ray the few objects whose bounds
// share its cells; objects too large for cells (the water) sit in a short list of their
// own. Static objects change only when game code adds, removes or moves one: the grid
// is built again at the next ray after that.
#include "engine/physics/PhysicsRecords.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class StaticRayIndex {
 public:
  /// Builds the grid from the world's static collision objects (colliders with an object
  /// of their own and no body), in the colliders' order. The broadphase is a
  /// btDbvtBroadphase.
  void rebuild(const std::vector<std::unique_ptr<ColliderRecord>>& colliders);

  /// The colliders' version the grid was built from (see BodySet::staticVersion).
  std::uint64_t version() const { return version_; }
  void setVersion(std::uint64_t v) { version_ = v; }

  /// Calls `visit(proxy)` once for every static object whose bounds the segment from
  /// `from` to `to` may cross (a superset: the caller tests the shapes), the large
  /// objects first, then cell by cell. False, visiting nothing, when the segment spans
  /// too many cells for the grid to pay: the caller walks the broadphase instead.
  template <class Visit>
  bool forEach(const btVector3& from, const btVector3& to, const btBroadphaseRayCallback& ray, Visit&& visit);

  /// Static objects held (each once, large ones included).
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    const btDbvtProxy* proxy;
    btVector3 bounds[2];  // its volume in the broadphase tree when the grid was built, enlarged
    std::uint32_t stamp;  // the query that last visited it
  };
  // A query spans at most this many cells; longer rays go to the broadphase.
  static constexpr int kMostCells = 36;

  bool rayMeets(Entry& e, const btVector3& from, const btVector3 (&box)[2], const btBroadphaseRayCallback& ray);
  int cellX(btScalar x) const;
  int cellZ(btScalar z) const;

  std::vector<Entry> entries_;
  std::vector<int> large_;      // entries too big for cells
  std::vector<int> cellStart_;  // per cell, its first item in items_ (one past the end last)
  std::vector<int> items_;      // entries, cell after cell
  std::vector<char> isLarge_;   // rebuild's scratch, per entry
  std::vector<int> fill_;       // rebuild's scratch, per cell
  btScalar originX_ = 0, originZ_ = 0, cell_ = 1, inverseCell_ = 1;
  int nx_ = 0, nz_ = 0;
  std::uint32_t query_ = 0;
  std::uint64_t version_ = ~std::uint64_t(0);
};

// Inline: every ray asks for four cells.
// Truncating instead of rounding down only differs below zero, where the clamp takes
// both to the first cell; it spares a call into the maths library. Cells are a power
// of two wide, so multiplying by the inverse is the division, exactly.
inline int StaticRayIndex::cellX(btScalar x) const {
  const int c = static_cast<int>((x - originX_) * inverseCell_);
  return std::clamp(c, 0, nx_ - 1);
}

inline int StaticRayIndex::cellZ(btScalar z) const {
  const int c = static_cast<int>((z - originZ_) * inverseCell_);
  return std::clamp(c, 0, nz_ - 1);
}

inline bool StaticRayIndex::rayMeets(Entry& e, const btVector3& from, const btVector3 (&box)[2],
                                      const btBroadphaseRayCallback& ray) {
  if (e.stamp == query_) return false;  // already seen through another cell
  e.stamp = query_;
  // The entry's bounds hold its tree volume with a margin wider than the ray overshoots
  // its end by rounding: a segment whose box misses them misses the volume too, and
  // most objects sharing a cell with a short ray are left here, unread.
  if (box[0].x() > e.bounds[1].x() || box[1].x() < e.bounds[0].x() || box[0].y() > e.bounds[1].y() ||
      box[1].y() < e.bounds[0].y() || box[0].z() > e.bounds[1].z() || box[1].z() < e.bounds[0].z())
    return false;
  // The tree's own volume, read now and tested as the tree tests it, so that a ray
  // grazing an object is taken or left exactly as the broadphase walk would.
  const btDbvtVolume& v = e.proxy->leaf->volume;
  const btVector3 bounds[2] = {v.Mins(), v.Maxs()};
  btScalar tmin = 0;
  return btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0, ray.m_lambda_max);
}

template <class Visit>
bool StaticRayIndex::forEach(const btVector3& from, const btVector3& to, const btBroadphaseRayCallback& ray,
                             Visit&& visit) {
  int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
  if (nx_ > 0) {
    x0 = cellX(std::min(from.x(), to.x()));
    x1 = cellX(std::max(from.x(), to.x()));
    z0 = cellZ(std::min(from.z(), to.z()));
    z1 = cellZ(std::max(from.z(), to.z()));
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMostCells) return false;
  }
  btVector3 box[2] = {from, from};
  box[0].setMin(to);
  box[1].setMax(to);
  if (++query_ == 0) {  // the stamps wrapped: none may look visited
    for (Entry& e : entries_) e.stamp = 0;
    query_ = 1;
  }
  for (int i : large_)
    if (rayMeets(entries_[i], from, box, ray)) visit(entries_[i].proxy);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const int c = z * nx_ + x;
      for (int k = cellStart_[c], end = cellStart_[c + 1]; k < end; ++k) {
        Entry& e = entries_[items_[k]];
        if (rayMeets(e, from, box, ray)) visit(e.proxy);
      }
    }
  return true;
}

}  // namespace engine
