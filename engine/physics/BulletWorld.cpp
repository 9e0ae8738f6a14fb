#include "engine/physics/BulletWorld.h"

#include "engine/core/Object.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PrimitiveRay.h"
#include "engine/physics/WheelSolver.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The world being stepped, for Bullet's child-pair callback (a plain function).
const BulletWorld* gStepping = nullptr;

// Broadphase: whole collision objects. A body's layers are those of all its colliders,
// so this lets a pair through when any of its colliders might touch; the child-pair
// callback below then decides collider by collider.
class LayerFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const std::uint32_t& sceneryLayers) : scenery_(sceneryLayers) {}

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const FilterInfo* a = filterOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const FilterInfo* b = filterOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    if (!a->moving && !b->moving) return false;            // two static colliders
    if (a->body && a->body == b->body) return false;       // a body and its own triggers
    // Solid pairs need a body that the solver moves (as in the common engines).
    if (!a->trigger && !b->trigger && !a->dynamic && !b->dynamic) return false;
    if ((a->layerBits & b->reach) != 0) return true;
    if (a->trigger || b->trigger) return false;
    return (a->scenery && (b->layerBits & scenery_)) || (b->scenery && (a->layerBits & scenery_));
  }

 private:
  const std::uint32_t& scenery_;
};

bool childShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderRecord*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderRecord*>(s1->getUserPointer());
  if (!gStepping || !a || !b) return true;
  return gStepping->collidersMayTouch(*a, *b);
}

// Closest hit that honours our layers, triggers and the caster's own body; a ray that
// starts inside a collider does not hit it (as in the common engines).
class RayFilter final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  // `length`: of to - from.
  RayFilter(const btVector3& from, const btVector3& to, btScalar length, const RayQuery& q)
      : ClosestRayResultCallback(from, to), q_(q) {
    insideFraction_ = length > 0 ? 1e-4f / length : 0;
  }

  ColliderRecord* record = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == q_.ignore) return false;
    const FilterInfo* f = filterOf(o);
    if (!f || (f->trigger && !q_.triggers)) return false;
    return (f->layerBits & q_.layerMask) != 0 || (q_.sceneryAlways && f->scenery);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = colliderOf(r.m_collisionObject, child);
    if (!c || !accepts(*c) || r.m_hitFraction <= insideFraction_) return m_closestHitFraction;
    record = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

 private:
  bool accepts(const ColliderRecord& c) const {
    if (c.trigger() && !q_.triggers) return false;
    return ((q_.layerMask >> c.layer) & 1u) || (q_.sceneryAlways && c.isScenery());
  }

  RayQuery q_;
  float insideFraction_;
};

// Hands a compound child's hit on with the child's index, as Bullet's own compound ray
// test does (contacts and ray hits name the child that way).
class ChildHit final : public btCollisionWorld::RayResultCallback {
 public:
  ChildHit(int child, btCollisionWorld::RayResultCallback& user) : user_(user), child_(child) {
    m_closestHitFraction = user.m_closestHitFraction;
    m_flags = user.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return user_.needsCollision(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child_;
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar result = user_.addSingleResult(r, normalInWorldSpace);
    m_closestHitFraction = user_.m_closestHitFraction;
    return result;
  }

 private:
  btCollisionWorld::RayResultCallback& user_;
  int child_;
};

// The direct ray path of a static mesh collider of a few triangles, if it has one.
const SmallMeshRay* smallMeshOf(const btCollisionObject& o) {
  if (o.getUserIndex() != kNativeCollider) return nullptr;
  return static_cast<const ColliderRecord*>(o.getUserPointer())->shape.smallMesh.get();
}

// The broadphase walk of a ray, as btCollisionWorld::rayTest does it, except for bodies:
// Bullet searches a compound's children through a tree it allocates on every ray, while
// ours hold one child or a few, which a loop over their bounds finds faster. Boxes and
// spheres are solved exactly (PrimitiveRay) instead of by Bullet's convex cast, whose
// search stops within a centimetre; every other hit is the one Bullet reports.
class RayWalk final : public btBroadphaseRayCallback {
 public:
  // `length`: of to - from, worked out once for both the walk and the filter.
  RayWalk(const btVector3& from, const btVector3& to, btScalar length, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    const btVector3 dir = (to - from) * (btScalar(1) / length);  // as btVector3::normalized() has it
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result_.m_closestHitFraction == btScalar(0)) return false;  // nothing can come nearer
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (const SmallMeshRay* mesh = smallMeshOf(*o)) {
      mesh->cast(from_, to_, *o, result_);
    } else if (shape->isCompound()) {
      testChildren(*o, *static_cast<const btCompoundShape*>(shape));
    } else if (PrimitiveRay::handles(*shape)) {
      const btTransform& place = o->getWorldTransform();
      PrimitiveRay::cast(*shape, place.invXform(from_), place.invXform(to_), place.getBasis(), nullptr, *o, -1, result_);
    } else {
      btCollisionWorld::rayTestSingle(placed(from_), placed(to_), const_cast<btCollisionObject*>(o), shape,
                                      o->getWorldTransform(), result_);
    }
    return true;
  }

 private:
  void testChildren(const btCollisionObject& o, const btCompoundShape& compound) {
    const btTransform& world = o.getWorldTransform();
    const btVector3 localFrom = world.invXform(from_), localTo = world.invXform(to_);
    for (int i = 0, n = compound.getNumChildShapes(); i < n; ++i) {
      const btCollisionShape* child = compound.getChildShape(i);
      const btTransform& local = compound.getChildTransform(i);
      if (PrimitiveRay::handles(*child)) {  // its exact test is cheaper than the bounds
        PrimitiveRay::cast(*child, local.invXform(localFrom), local.invXform(localTo), world.getBasis(),
                           &local.getBasis(), o, i, result_);
        continue;
      }
      btVector3 lo, hi;
      child->getAabb(local, lo, hi);
      btScalar param = 1;
      btVector3 normal;
      if (!btRayAabb(localFrom, localTo, lo, hi, param, normal)) continue;
      const btTransform childWorld = world * local;  // the wrapper keeps a reference
      btCollisionObjectWrapper wrap(nullptr, child, &o, childWorld, -1, i);
      ChildHit hit(i, result_);
      btCollisionWorld::rayTestSingleInternal(placed(from_), placed(to_), &wrap, hit);
    }
  }

  // The ends as Bullet's own ray tests take them (the shapes tested here need none).
  static btTransform placed(const btVector3& p) { return btTransform(btMatrix3x3::getIdentity(), p); }

  btVector3 from_, to_;
  btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

std::unique_ptr<PhysicsWorld> createPhysicsWorld(Engine& engine) {
  auto w = std::make_unique<BulletWorld>(engine);
  engine.addSystem(w.get());
  engine.setPhysics(w.get());
  return w;
}

BulletWorld::BulletWorld(Engine& engine) : engine_(engine) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  filter_ = std::make_unique<LayerFilter>(sceneryLayers_);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<Broadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Only moving objects need their bounds refreshed each step; static ones are
  // refreshed when game code moves them.
  world_->setForceUpdateAllAabbs(false);
  worldGravity_ = gravity;
  world_->setGravity(toBt(gravity));
  gCompoundChildShapePairCallback = childShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = childShapesMayTouch;
  bodies_ = std::make_unique<BodySet>(*world_, *this);
  wheels_ = std::make_unique<WheelSolver>(*this);
}

BulletWorld::~BulletWorld() {
  bodies_.reset();
  if (engine_.physics() == this) engine_.setPhysics(nullptr);
}

BulletWorld* BulletWorld::of(const Component& c) { return dynamic_cast<BulletWorld*>(c.engine().physics()); }

void BulletWorld::filterChanged() {
  if (bodies_) bodies_->refilterAll();
}

bool BulletWorld::collidersMayTouch(const ColliderRecord& a, const ColliderRecord& b) const {
  if (layersCollide(a.layer, b.layer)) return true;
  if (a.trigger() || b.trigger()) return false;
  return (a.isScenery() && touchesScenery(b.layer)) || (b.isScenery() && touchesScenery(a.layer));
}

// ---- components ------------------------------------------------------------------------

void BulletWorld::colliderEnabled(Collider& c) { bodies_->addCollider(c); }

void BulletWorld::colliderDisabled(Collider& c) {
  ColliderRecord* r = BodySet::recordOf(c);
  if (!r) return;
  // Exit events go out first, while the collider is still where it was; a handler may
  // even enable it again, which gives it a new record.
  contacts_.colliderLeaving(*r);
  bodies_->removeCollider(r);
}

// ---- the step --------------------------------------------------------------------------

void BulletWorld::physicsStep(float dt) {
  if (!(dt > 0)) return;
  if (gravity != worldGravity_) {
    worldGravity_ = gravity;
    world_->setGravity(toBt(gravity));
    for (const auto& b : bodies_->bodies()) b->body->activate(true);  // resting bodies feel it too
  }
  bodies_->refresh(true);
  capturePreStepVelocities();
  wheels_->step(dt);
  applyDrag(dt);
  gStepping = this;
  world_->stepSimulation(dt, 0);  // exactly one Bullet step of dt
  gStepping = nullptr;
  writeBack();
  ++steps_;
  aabbsStale_ = true;
  ++boundsEpoch_;
  gatherContacts();
}

void BulletWorld::dispatchPhysicsEvents() { contacts_.dispatch(); }

void BulletWorld::capturePreStepVelocities() {
  for (const auto& b : bodies_->bodies()) b->preStepVelocity = toVec(b->body->getLinearVelocity());
}

void BulletWorld::applyDrag(float dt) {
  for (const auto& b : bodies_->bodies()) {
    const Rigidbody& rb = *b->rb;
    btRigidBody& body = *b->body;
    if (rb.isKinematic() || !body.isActive()) continue;  // a sleeping body has no speed to lose
    float linear = 1.0f / (1.0f + std::max(rb.drag(), 0.0f) * dt);
    float angular = 1.0f / (1.0f + std::max(rb.angularDrag(), 0.0f) * dt);
    // Frozen axes also drop what game code wrote into them directly.
    body.setLinearVelocity(body.getLinearVelocity() * linear * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * angular * body.getAngularFactor());
  }
}

void BulletWorld::writeBack() {
  for (const auto& b : bodies_->bodies()) {
    // A sleeping body has not moved since its pose was last written.
    if (!b->body->isActive()) continue;
    Rigidbody& rb = *b->rb;
    if (!rb.isKinematic() && rb.isLive()) {
      const btTransform& t = b->body->getWorldTransform();
      Quat q = glm::normalize(toQuat(t.getRotation()));
      Vec3 p = toVec(t.getOrigin());
      if (rb.centerOfMass() != Vec3(0)) p -= q * (rb.centerOfMass() * rb.transform().lossyScale());
      rb.transform().setWorldPoseFromPhysics(p, q);
    }
    if (!b->riders.empty()) bodies_->syncRiders(*b);
  }
}

Vec3 BulletWorld::preStepVelocityOf(const btCollisionObject* o) const {
  if (const FilterInfo* f = filterOf(o); f && f->body) return f->body->preStepVelocity;
  return Vec3(0);
}

void BulletWorld::gatherContacts() {
  contacts_.beginStep();
  // Any edit may have changed records, children or pairs: read everything afresh.
  if (restingEdits_ != bodies_->edits()) {
    resting_.clear();
    restingTouches_.clear();
    restingEdits_ = bodies_->edits();
  }
  nextResting_.clear();
  restingCursor_ = 0;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const Vec3 v0 = preStepVelocityOf(o0), v1 = preStepVelocityOf(o1);
    // Neither side awake: the step did not touch this manifold.
    const bool resting = !o0->isActive() && !o1->isActive();
    if (resting && reuseResting(*m, v0, v1)) continue;
    const std::size_t first = contacts_.touchCount();
    const Vec3 relative = v1 - v0;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRecord* c0 = colliderOf(o0, pt.m_index0);
      ColliderRecord* c1 = colliderOf(o1, pt.m_index1);
      if (!c0 || !c1) continue;
      Vec3 at = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      contacts_.addContact(*c0, *c1, at, toVec(pt.m_normalWorldOnB), relative);
    }
    if (resting) {
      const std::size_t count = contacts_.touchCount() - first;
      nextResting_.push_back({m, o0, o1, points, v0, v1, restingTouches_.size(), count});
      restingTouches_.insert(restingTouches_.end(), contacts_.touches() + first, contacts_.touches() + first + count);
    }
  }
  resting_.swap(nextResting_);
  compactRestingTouches();
  contacts_.endStep();
}

void BulletWorld::compactRestingTouches() {
  // A manifold kept from step to step keeps its touches where they are; those of
  // manifolds that woke up or ended are left behind until they outweigh the rest.
  std::size_t live = 0;
  for (const RestingManifold& r : resting_) live += r.count;
  if (restingTouches_.size() <= 2 * live + 256) return;
  nextRestingTouches_.clear();
  for (RestingManifold& r : resting_) {
    const std::size_t first = nextRestingTouches_.size();
    nextRestingTouches_.insert(nextRestingTouches_.end(), restingTouches_.begin() + r.first,
                               restingTouches_.begin() + r.first + r.count);
    r.first = first;
  }
  restingTouches_.swap(nextRestingTouches_);
}

bool BulletWorld::reuseResting(const btPersistentManifold& m, const Vec3& v0, const Vec3& v1) {
  // Manifolds keep their order from step to step, so the next one kept is nearly always
  // the one asked for.
  const RestingManifold* found = nullptr;
  if (restingCursor_ < resting_.size() && resting_[restingCursor_].manifold == &m) {
    found = &resting_[restingCursor_++];
  } else {
    for (std::size_t k = 0; k < resting_.size() && !found; ++k)
      if (resting_[k].manifold == &m) found = &resting_[k];
  }
  if (!found || found->o0 != m.getBody0() || found->o1 != m.getBody1() || found->points != m.getNumContacts() ||
      found->v0 != v0 || found->v1 != v1)
    return false;
  contacts_.addTouches(restingTouches_.data() + found->first, found->count);
  nextResting_.push_back(*found);
  return true;
}

// ---- queries ---------------------------------------------------------------------------

void BulletWorld::prepareQueries() {
  if (bodies_->queryRefreshNeeded()) bodies_->refresh(false);
  if (aabbsStale_) {
    // After a step Bullet's bounds still enclose the poses the step started from.
    world_->updateAabbs();
    aabbsStale_ = false;
    ++boundsEpoch_;
  }
}

bool BulletWorld::castRay(Vec3 from, Vec3 to, const RayQuery& q, RayResult& out) {
  prepareQueries();
  if (staticRays_.version() != bodies_->staticVersion()) {
    staticRays_.rebuild(bodies_->colliders());
    staticRays_.setVersion(bodies_->staticVersion());
  }
  const btVector3 a = toBt(from), b = toBt(to);
  const btScalar length = (b - a).length();
  RayFilter cb(a, b, length, q);
  RayWalk walk(a, b, length, cb);
  auto visit = [&](const btBroadphaseProxy* p) {
    if (p) walk.process(p);
  };
  if (!staticRays_.forEach(a, b, walk, visit)) return castRayThroughBroadphase(from, to, q, out);
  if (movingVersion_ != bodies_->movingVersion() || movingEpoch_ != boundsEpoch_) collectMovingObjects();
  // The few moving objects (bodies and the triggers riding on them) go through their
  // bounds one by one, as the broadphase tree would test them; most are far off in x
  // or z (with a margin, so that only the tree's own test decides near misses).
  constexpr btScalar kNear = 0.01f;
  const btScalar x0 = std::min(a.x(), b.x()) - kNear, x1 = std::max(a.x(), b.x()) + kNear;
  const btScalar z0 = std::min(a.z(), b.z()) - kNear, z1 = std::max(a.z(), b.z()) + kNear;
  // Objects starting further left than the widest one is wide (and a metre) cannot
  // reach the ray; those that may are then tested in their own order.
  const btScalar left = x0 - widestX_ - 1;
  auto it = movingUnsorted_ ? movingByX_.begin()
                            : std::lower_bound(movingByX_.begin(), movingByX_.end(), left,
                                               [](const MovingSpan& m, btScalar x) { return m.x0 < x; });
  nearRay_.clear();
  for (; it != movingByX_.end() && (movingUnsorted_ || it->x0 <= x1); ++it)
    if (!(it->x0 > x1 || it->x1 < x0 || it->z0 > z1 || it->z1 < z0) && it->object != q.ignore)
      nearRay_.push_back(it->index);
  if (nearRay_.size() > 1) std::sort(nearRay_.begin(), nearRay_.end());
  for (int i : nearRay_) {
    const MovingBounds& m = moving_[i];
    btScalar tmin = 0;
    if (btRayAabb2(a, walk.m_rayDirectionInverse, walk.m_signs, m.bounds, tmin, 0, walk.m_lambda_max))
      walk.process(m.proxy);
  }
  return finishRay(cb, cb.record, out);
}

void BulletWorld::collectMovingObjects() {
  moving_.clear();
  auto add = [&](const btCollisionObject& o) {
    // The tree's volume, which the tree tests (a moving object's is a little larger).
    if (const auto* p = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle()))
      moving_.push_back({p, {p->leaf->volume.Mins(), p->leaf->volume.Maxs()}});
  };
  for (const auto& rec : bodies_->bodies()) {
    const BodyRecord& body = *rec;
    if (body.inWorld) add(*body.body);
    for (const ColliderRecord* r : body.riders)
      if (r->inWorld) add(*r->object);
  }
  movingByX_.clear();
  widestX_ = 0;
  movingUnsorted_ = false;
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    const btVector3* b = moving_[i].bounds;
    movingByX_.push_back({b[0].x(), b[1].x(), b[0].z(), b[1].z(), static_cast<int>(i), moving_[i].proxy->m_clientObject});
    widestX_ = std::max(widestX_, b[1].x() - b[0].x());
    movingUnsorted_ |= !std::isfinite(b[0].x()) || !std::isfinite(b[1].x());
  }
  if (!movingUnsorted_)
    std::sort(movingByX_.begin(), movingByX_.end(), [](const MovingSpan& l, const MovingSpan& r) {
      return l.x0 < r.x0 || (l.x0 == r.x0 && l.index < r.index);
    });
  movingVersion_ = bodies_->movingVersion();
  movingEpoch_ = boundsEpoch_;
}

bool BulletWorld::castRayThroughBroadphase(Vec3 from, Vec3 to, const RayQuery& q, RayResult& out) {
  prepareQueries();
  const btScalar length = (toBt(to) - toBt(from)).length();
  RayFilter cb(toBt(from), toBt(to), length, q);
  RayWalk walk(toBt(from), toBt(to), length, cb);
  broadphase_->rayTest(toBt(from), toBt(to), walk);
  return finishRay(cb, cb.record, out);
}

bool BulletWorld::finishRay(const btCollisionWorld::ClosestRayResultCallback& cb, const ColliderRecord* record,
                            RayResult& out) const {
  if (!cb.hasHit() || !record) return false;
  out.collider = const_cast<ColliderRecord*>(record);
  out.object = cb.m_collisionObject;
  out.point = toVec(cb.m_hitPointWorld);
  out.normal = math::normalized(toVec(cb.m_hitNormalWorld));
  out.fraction = cb.m_closestHitFraction;
  return true;
}

bool BulletWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, unsigned layerMask,
                          QueryTriggers triggers, const Rigidbody* ignore) {
  float len = glm::length(direction);
  if (!(len > 1e-9f) || !(maxDistance > 0)) return false;
  float distance = std::min(maxDistance, 1e5f);  // "no limit" is still a finite ray for Bullet
  RayQuery q;
  q.layerMask = layerMask;
  q.triggers = triggers == QueryTriggers::Collide;
  if (ignore) q.ignore = static_cast<const btCollisionObject*>(ignore->nativeBody());
  RayResult r;
  if (!castRay(origin, origin + direction / len * distance, q, r)) return false;
  Collider& c = *r.collider->collider;
  hit.collider = &c;
  hit.object = &c.object();
  hit.root = c.object().root();
  hit.rigidbody = c.attachedRigidbody();
  hit.point = r.point;
  hit.normal = r.normal;
  hit.distance = r.fraction * distance;
  return true;
}

}  // namespace engine
