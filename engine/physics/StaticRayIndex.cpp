#include "engine/physics/StaticRayIndex.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cell bounds grow by this much (and a share of their size): a ray grazing an object
// must find it in its cells; the test against the tree's volume then decides.
constexpr btScalar kMargin = 0.01f;
constexpr btScalar kRelativeMargin = 1e-5f;
// Cells hold this many metres a side (a power of two: see cellX); more cells than
// kMostCellsInGrid make them larger, twice as large at a time.
constexpr btScalar kCellSize = 8;
constexpr long kMostCellsInGrid = 1L << 18;
// An object that would fill more cells than this goes to the list of large ones.
constexpr long kLargeCells = 64;

}  // namespace

void StaticRayIndex::rebuild(const std::vector<std::unique_ptr<ColliderRecord>>& colliders) {
  entries_.clear();
  large_.clear();
  cellStart_.clear();
  items_.clear();
  query_ = 0;
  nx_ = nz_ = 0;
  for (const auto& rec : colliders) {
    const ColliderRecord& r = *rec;
    if (r.body || !r.object || !r.inWorld || !r.object->getBroadphaseHandle()) continue;
    const auto* p = static_cast<const btDbvtProxy*>(r.object->getBroadphaseHandle());
    // Its tree volume only shrinks while it stays put (Bullet settles it to its exact
    // bounds), so cells taken from it now keep holding it.
    Entry e{p, {p->leaf->volume.Mins(), p->leaf->volume.Maxs()}, 0};
    for (int i = 0; i < 3; ++i) {
      const btScalar grow = kMargin + kRelativeMargin * std::max(std::abs(e.bounds[0][i]), std::abs(e.bounds[1][i]));
      e.bounds[0][i] -= grow;
      e.bounds[1][i] += grow;
    }
    entries_.push_back(e);
  }
  if (entries_.empty()) return;

  // The grid covers the objects of ordinary size; first find which those are.
  auto cellsOf = [](const Entry& e, btScalar cell) {
    const double w = std::ceil((e.bounds[1].x() - e.bounds[0].x()) / cell) + 1;
    const double d = std::ceil((e.bounds[1].z() - e.bounds[0].z()) / cell) + 1;
    return w * d;
  };
  std::vector<char>& isLarge = isLarge_;  // kept: a rebuild in a race allocates nothing
  isLarge.assign(entries_.size(), 0);
  btVector3 lo(BT_LARGE_FLOAT, 0, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, 0, -BT_LARGE_FLOAT);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (cellsOf(e, kCellSize) > kLargeCells || !std::isfinite(e.bounds[0].x()) || !std::isfinite(e.bounds[1].z())) {
      isLarge[i] = 1;
      large_.push_back(static_cast<int>(i));
      continue;
    }
    lo.setMin(e.bounds[0]);
    hi.setMax(e.bounds[1]);
  }
  if (large_.size() == entries_.size()) return;

  cell_ = kCellSize;
  const double spanX = hi.x() - lo.x(), spanZ = hi.z() - lo.z();
  while ((std::floor(spanX / cell_) + 1) * (std::floor(spanZ / cell_) + 1) > kMostCellsInGrid) cell_ *= 2;
  inverseCell_ = 1 / cell_;
  originX_ = lo.x();
  originZ_ = lo.z();
  nx_ = static_cast<int>(std::floor(spanX / cell_)) + 1;
  nz_ = static_cast<int>(std::floor(spanZ / cell_)) + 1;

  // Counting pass, then filling pass: each cell's entries in the colliders' order.
  cellStart_.assign(static_cast<std::size_t>(nx_) * nz_ + 1, 0);
  auto eachCell = [&](const Entry& e, auto&& f) {
    for (int z = cellZ(e.bounds[0].z()), z1 = cellZ(e.bounds[1].z()); z <= z1; ++z)
      for (int x = cellX(e.bounds[0].x()), x1 = cellX(e.bounds[1].x()); x <= x1; ++x) f(z * nx_ + x);
  };
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!isLarge[i]) eachCell(entries_[i], [&](int c) { ++cellStart_[c + 1]; });
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  items_.resize(cellStart_.back());
  std::vector<int>& fill = fill_;
  fill.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!isLarge[i]) eachCell(entries_[i], [&](int c) { items_[fill[c]++] = static_cast<int>(i); });
}

}  // namespace engine
