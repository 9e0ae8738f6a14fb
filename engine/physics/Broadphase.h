#pragma once
// Bullet's tree broadphase, less its searches of the scenery that never moves. What it
// computes is the same to the bit.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

/// Bullet's tree broadphase, less most of its searches of the static tree. Each time a
/// moving object's bounds leave their tree volume, Bullet searches both trees for the
/// volumes they now touch. The static tree holds the scenery, hundreds of objects that
/// do not move: each moving object keeps the static leaves around it (some metres
/// further than its volume reaches), in the order Bullet's search meets them, and while
/// its volume stays inside that neighbourhood and the static tree holds the same leaves
/// it tests just those. It meets the same leaves in the same order, so the pairs, their
/// order and Bullet's own counters come out as Bullet makes them. While Bullet reshapes
/// the tree (after leaves joined it) that order may change; it only matters when two
/// pairs or more would be new, and then the tree is searched.
class Broadphase final : public btDbvtBroadphase {
 public:
  Broadphase();
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  /// How many static searches were answered from a neighbourhood kept, and how many
  /// searched the tree (to gather one, or for bounds that are not finite).
  std::uint64_t nearHits() const { return nearHits_; }
  std::uint64_t treeSearches() const { return treeSearches_; }

 private:
  struct Neighbourhood {
    const btDbvtProxy* proxy = nullptr;
    btDbvtVolume reach;
    // The static tree it was gathered from (see leafEpoch_ and shapeEpoch_).
    std::uint64_t leafEpoch = ~std::uint64_t(0), shapeEpoch = ~std::uint64_t(0);
    std::vector<const btDbvtNode*> leaves;  // in the order Bullet's search meets them
  };

  void collideStatic(btDbvtProxy& proxy, btDbvt::ICollide& pairs);
  Neighbourhood& neighbourhoodOf(const btDbvtProxy& proxy);
  bool gather(Neighbourhood& n, const btDbvtVolume& volume);
  int newPairs(const Neighbourhood& n, btDbvtProxy& proxy) const;

  std::vector<Neighbourhood> near_;
  std::vector<const btDbvtNode*> stack_;
  btHashedOverlappingPairCache* pairs_ = nullptr;  // Bullet's own pair cache, if it is the one
  // Change whenever the static tree may have gained or lost a leaf, and whenever it may
  // have changed at all.
  std::uint64_t leafEpoch_ = 0, shapeEpoch_ = 0;
  std::uint64_t nearHits_ = 0, treeSearches_ = 0;
};

}  // namespace engine
