#include "engine/physics/Broadphase.h"

#include <cmath>

namespace engine {
namespace {

// The pair maker of Bullet's own tree searches: every leaf pair met goes to the pair
// cache (which filters it and keeps a pair once), and is counted as Bullet counts it.
class PairMaker final : public btDbvt::ICollide {
 public:
  explicit PairMaker(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    broadphase_.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
    ++broadphase_.m_newpairs;
  }

 private:
  btDbvtBroadphase& broadphase_;
};

// How much further than a moving object's volume its static neighbourhood reaches: a
// boat at full speed crosses it in a few steps, while the leaves in it stay few.
constexpr btScalar kNeighbourhoodReach = 8;

bool isFinite(const btDbvtVolume& v) {
  const btVector3 &lo = v.Mins(), &hi = v.Maxs();
  return std::isfinite(lo.x()) && std::isfinite(lo.y()) && std::isfinite(lo.z()) && std::isfinite(hi.x()) &&
         std::isfinite(hi.y()) && std::isfinite(hi.z());
}

}  // namespace

Broadphase::Broadphase() : pairs_(dynamic_cast<btHashedOverlappingPairCache*>(m_paircache)) {}

void Broadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  const bool wasStatic = proxy->stage == STAGECOUNT;
  const auto updates = m_updates_done;
  // Bullet moves the leaf and keeps its books; the searches that follow are ours. It
  // counts an update exactly when its leaf moved, which is when it would search.
  const bool deferred = m_deferedcollide;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
  m_deferedcollide = deferred;
  if (wasStatic) ++leafEpoch_, ++shapeEpoch_;  // it left the static tree
  if (deferred || !(wasStatic || m_updates_done != updates)) return;
  PairMaker pairs(*this);
  collideStatic(*proxy, pairs);
  m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, pairs);
}

void Broadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  if (proxy->stage == STAGECOUNT) ++leafEpoch_, ++shapeEpoch_;
  for (std::size_t i = 0; i < near_.size(); ++i)
    if (near_[i].proxy == proxy) {
      std::swap(near_[i], near_.back());
      near_.pop_back();
      break;
    }
  btDbvtBroadphase::destroyProxy(absProxy, dispatcher);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Bullet moves leaves that did not move for a while into the static tree, and then
  // reshapes it for a while (the same leaves, in another order).
  if (m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) ++leafEpoch_, ++shapeEpoch_;
  if (m_fixedleft > 0) ++shapeEpoch_;
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

Broadphase::Neighbourhood& Broadphase::neighbourhoodOf(const btDbvtProxy& proxy) {
  for (Neighbourhood& n : near_)
    if (n.proxy == &proxy) return n;
  near_.emplace_back();
  near_.back().proxy = &proxy;
  return near_.back();
}

bool Broadphase::gather(Neighbourhood& n, const btDbvtVolume& volume) {
  n.leafEpoch = n.shapeEpoch = ~std::uint64_t(0);
  n.leaves.clear();
  if (!isFinite(volume)) return false;
  n.reach = volume;
  n.reach.Expand(btVector3(kNeighbourhoodReach, kNeighbourhoodReach, kNeighbourhoodReach));
  // Bullet's search order: depth first, the second child before the first.
  stack_.clear();
  if (m_sets[1].m_root) stack_.push_back(m_sets[1].m_root);
  while (!stack_.empty()) {
    const btDbvtNode* node = stack_.back();
    stack_.pop_back();
    if (!Intersect(node->volume, n.reach)) continue;
    if (node->isinternal()) {
      stack_.push_back(node->childs[0]);
      stack_.push_back(node->childs[1]);
    } else {
      // A leaf that is not finite might meet a volume outside the neighbourhood.
      if (!isFinite(node->volume)) return false;
      n.leaves.push_back(node);
    }
  }
  n.leafEpoch = leafEpoch_;
  n.shapeEpoch = shapeEpoch_;
  return true;
}

int Broadphase::newPairs(const Neighbourhood& n, btDbvtProxy& proxy) const {
  // Pairs met again, and those the filter turns away, change nothing wherever they are
  // met; without Bullet's own cache, count every one as new.
  const btDbvtVolume& volume = proxy.leaf->volume;
  int fresh = 0;
  for (const btDbvtNode* leaf : n.leaves) {
    if (!Intersect(leaf->volume, volume)) continue;
    auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
    if (!pairs_ || (pairs_->needsBroadphaseCollision(other, &proxy) && !pairs_->findPair(other, &proxy))) ++fresh;
  }
  return fresh;
}

void Broadphase::collideStatic(btDbvtProxy& proxy, btDbvt::ICollide& pairs) {
  const btDbvtVolume& volume = proxy.leaf->volume;
  Neighbourhood& n = neighbourhoodOf(proxy);
  if (n.leafEpoch != leafEpoch_ || !n.reach.Contain(volume)) {
    ++treeSearches_;
    if (!gather(n, volume)) {
      m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy.leaf, pairs);
      return;
    }
  } else if (n.shapeEpoch != shapeEpoch_ && newPairs(n, proxy) > 1) {
    // The order in which new pairs join the cache is theirs in the array: the tree's.
    ++treeSearches_;
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy.leaf, pairs);
    return;
  } else {
    ++nearHits_;
  }
  // The tree's search meets a leaf when it and every node above it touch the volume;
  // the nodes above hold it, so touching the leaf is enough.
  for (const btDbvtNode* leaf : n.leaves)
    if (Intersect(leaf->volume, volume)) pairs.Process(leaf, proxy.leaf);
}

}  // namespace engine
