#include "engine/physics/BodySet.h"

#include "engine/core/Object.h"
#include "engine/physics/ComponentCast.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

// A body whose speeds stay below these for Bullet's two seconds falls asleep: a crate
// come to rest on the water costs nothing until something touches it or game code
// moves it. Low enough that a drifting crate keeps drifting.
constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s

std::uint32_t rowOf(const PhysicsWorld& w, int layer) {
  std::uint32_t row = 0;
  for (int b = 0; b < 32; ++b)
    if (w.layersCollide(layer, b)) row |= 1u << b;
  return row;
}

std::uint32_t reachOf(const PhysicsWorld& w, std::uint32_t layerBits) {
  std::uint32_t reach = 0;
  for (int l = 0; l < 32; ++l)
    if ((layerBits >> l) & 1u) reach |= rowOf(w, l);
  return reach;
}

bool sameTransform(const btTransform& a, const btTransform& b) {
  const float eps2 = 1e-10f;
  if ((a.getOrigin() - b.getOrigin()).length2() > eps2) return false;
  for (int r = 0; r < 3; ++r)
    if ((a.getBasis()[r] - b.getBasis()[r]).length2() > eps2) return false;
  return true;
}

// Static scenery lives in the broadphase alone, outside the world's list of collision
// objects: Bullet walks that list several times a step (bounds, kinematic state,
// islands), and hundreds of objects that never move only slow those walks down. Their
// pairs with moving bodies still come from the broadphase, and rays use our own index.
// The proxy is made as btCollisionWorld::addCollisionObject makes it.
bool isScenery(const btCollisionObject& o) {
  return o.isStaticObject() && o.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT;
}

void addToWorld(btCollisionWorld& world, btCollisionObject& o) {
  if (!isScenery(o)) {
    world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    return;
  }
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  o.setBroadphaseHandle(world.getBroadphase()->createProxy(
      lo, hi, o.getCollisionShape()->getShapeType(), &o, btBroadphaseProxy::StaticFilter,
      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, world.getDispatcher()));
}

void removeFromWorld(btCollisionWorld& world, btCollisionObject& o) {
  if (o.getWorldArrayIndex() >= 0) {
    world.removeCollisionObject(&o);
    return;
  }
  if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
    world.getBroadphase()->destroyProxy(proxy, world.getDispatcher());
    o.setBroadphaseHandle(nullptr);
  }
}

// Bullet stores a body's inertia as its inverse; a body without colliders (or a flat
// one) still needs some inertia to turn under torque.
btVector3 inertiaOf(btCompoundShape& shape, float mass) {
  btVector3 inertia(0, 0, 0);
  if (shape.getNumChildShapes() > 0) shape.calculateLocalInertia(mass, inertia);
  const float fallback = 0.1f * mass;  // a solid ball of radius 0.5
  for (int i = 0; i < 3; ++i)
    if (!(inertia[i] > 1e-6f * mass)) inertia[i] = fallback;
  return inertia;
}

}  // namespace

BodySet::BodySet(btDiscreteDynamicsWorld& world, const PhysicsWorld& layers) : world_(world), layers_(layers) {}

void BodySet::enterWorld(btCollisionObject& o) {
  addToWorld(world_, o);
  order_.push_back(&o);
}

void BodySet::enterWorld(btRigidBody& b) {
  world_.addRigidBody(&b);
  order_.push_back(&b);
}

void BodySet::leaveWorld(btCollisionObject& o) {
  removeFromWorld(world_, o);
  dropFromOrder(o);
}

void BodySet::leaveWorld(btRigidBody& b) {
  world_.removeRigidBody(&b);
  dropFromOrder(b);
}

void BodySet::dropFromOrder(const btCollisionObject& o) {
  // As Bullet drops an object from its list: the last one takes its place. The objects
  // Bullet steps then keep the order they would have beside the scenery, and with it
  // their islands and the order the solver meets them in.
  auto it = std::find(order_.begin(), order_.end(), &o);
  if (it == order_.end()) return;
  *it = order_.back();
  order_.pop_back();
  btCollisionObjectArray& list = world_.getCollisionObjectArray();
  list.resize(0);
  for (btCollisionObject* x : order_) {
    if (isScenery(*x)) continue;
    x->setWorldArrayIndex(list.size());
    list.push_back(x);
  }
}

BodySet::~BodySet() {
  // The components outlive us at shutdown: leave them without native pointers.
  for (auto& r : colliders_) {
    if (r->object && r->inWorld) leaveWorld(*r->object);
    r->collider->native_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) leaveWorld(*b->body);
    b->rb->body_ = nullptr;
  }
}

BodyRecord* BodySet::recordOf(const Rigidbody& rb) {
  auto* body = static_cast<btRigidBody*>(rb.body_);
  return body ? static_cast<BodyRecord*>(body->getUserPointer()) : nullptr;
}

ColliderRecord* BodySet::recordOf(const Collider& c) { return static_cast<ColliderRecord*>(c.native_); }

Rigidbody* BodySet::bodyAbove(const Object& start) {
  for (const Object* o = &start; o; o = o->parent()) {
    // The object remembers its first Rigidbody that is not destroyed, and one that is
    // destroyed has left the world before: nearly always the answer, without a walk.
    Rigidbody* first = o->getComponent<Rigidbody>();
    if (!first) continue;
    if (first->body_) return first;
    for (const auto& comp : o->components())  // a disabled one may come before another
      if (auto* rb = ComponentCast<Rigidbody>::of(comp.get()); rb && rb->body_) return rb;
  }
  return nullptr;
}

// ---- frames -------------------------------------------------------------------------

btTransform BodySet::bodyFrame(const Rigidbody& rb) const {
  // Bullet's body frame sits at the centre of mass, turned like the object.
  const Transform& t = rb.transform();
  Quat q = t.rotation();
  return toBt(t.position() + q * (rb.centerOfMass_ * t.lossyScale()), q);
}

btTransform BodySet::colliderFrame(const Collider& c) const {
  const Transform& t = c.transform();
  Quat q = t.rotation();
  return toBt(t.position() + q * (c.center * t.lossyScale()), q);
}

btTransform BodySet::childTransform(const BodyRecord& b, const Collider& c) const {
  return bodyFrame(*b.rb).inverse() * colliderFrame(c);
}

// ---- bodies --------------------------------------------------------------------------

void BodySet::addBody(Rigidbody& rb) {
  ++changes_;
  auto rec = std::make_unique<BodyRecord>();
  BodyRecord& b = *rec;
  b.rb = &rb;
  b.seq = nextSeq_++;
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, b.compound.get(), btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserIndex(kNativeBody);
  body.setUserPointer(&b);
  body.setWorldTransform(bodyFrame(rb));
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.setDamping(0, 0);  // drag is ours (see Physics.h)
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  rb.body_ = &body;
  bodies_.push_back(std::move(rec));

  // Colliders at or below the object that had no nearer body move into this one.
  rb.object().forEachInHierarchy([&](Object& o) {
    for (std::size_t i = 0; i < o.components().size(); ++i)
      if (auto* c = dynamic_cast<Collider*>(o.components()[i].get()))
        if (ColliderRecord* r = recordOf(*c); r && bodyAbove(c->object()) == &rb) {
          unplace(*r);
          place(*r);
        }
  });
  applyBodyFlags(b);
  body.setLinearVelocity(toBt(rb.velocity_));
  body.setAngularVelocity(toBt(rb.angularVelocity_));
  updateMass(b);
  updateBodyFilter(b);
  enterWorld(body);
  ++movingVersion_;
  b.inWorld = true;
  applyBodyFlags(b);  // adding to the world resets gravity
}

void BodySet::removeBody(Rigidbody& rb) {
  ++changes_;
  BodyRecord* b = recordOf(rb);
  if (!b) return;
  rb.velocity_ = toVec(b->body->getLinearVelocity());
  rb.angularVelocity_ = toVec(b->body->getAngularVelocity());
  std::vector<ColliderRecord*> moved = b->children;
  moved.insert(moved.end(), b->riders.begin(), b->riders.end());
  for (ColliderRecord* r : moved) unplace(*r);
  if (b->inWorld) {
    wakeTouching(*b->body);
    leaveWorld(*b->body);
    ++movingVersion_;
  }
  rb.body_ = nullptr;
  // Its colliders fall back to a body further up, or become static.
  for (ColliderRecord* r : moved) place(*r);
  bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(), [&](auto& p) { return p.get() == b; }));
}

void BodySet::teleport(Rigidbody& rb) {
  ++changes_;
  BodyRecord* b = recordOf(rb);
  if (!b) return;
  btRigidBody& body = *b->body;
  body.activate(true);
  body.setWorldTransform(bodyFrame(rb));
  // A kinematic body keeps its last pose as the interpolation pose, so that Bullet
  // derives its velocity from the move; a dynamic one simply jumps.
  if (!rb.kinematic_) body.setInterpolationWorldTransform(body.getWorldTransform());
  if (b->inWorld) world_.updateSingleAabb(&body);
  ++movingVersion_;
}

void BodySet::massChanged(Rigidbody& rb) {
  ++changes_;
  if (BodyRecord* b = recordOf(rb)) updateMass(*b);
}

void BodySet::kinematicChanged(Rigidbody& rb) {
  ++changes_;
  BodyRecord* b = recordOf(rb);
  if (!b) return;
  // Bullet sorts bodies into static and moving lists when they are added.
  if (b->inWorld) leaveWorld(*b->body);
  b->inWorld = false;
  applyBodyFlags(*b);
  updateMass(*b);
  updateBodyFilter(*b);
  enterWorld(*b->body);
  ++movingVersion_;
  b->inWorld = true;
  applyBodyFlags(*b);
}

void BodySet::flagsChanged(Rigidbody& rb) {
  ++changes_;
  if (BodyRecord* b = recordOf(rb)) applyBodyFlags(*b);
}

void BodySet::centerOfMassChanged(Rigidbody& rb) {
  ++changes_;
  BodyRecord* b = recordOf(rb);
  if (!b) return;
  // The body frame sits at the centre of mass: moving it moves every child's offset.
  btRigidBody& body = *b->body;
  body.setWorldTransform(bodyFrame(rb));
  body.setInterpolationWorldTransform(body.getWorldTransform());
  for (ColliderRecord* r : b->children)
    b->compound->updateChildTransform(r->childIndex, childTransform(*b, *r->collider), false);
  updateMass(*b);
}

void BodySet::applyBodyFlags(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  // Bullet only sees a kinematic body's motion while it is awake; a dynamic one may
  // sleep once it rests, and any change of its settings wakes it.
  if (rb.kinematic_)
    body.forceActivationState(DISABLE_DEACTIVATION);
  else if (body.getActivationState() == DISABLE_DEACTIVATION)
    body.forceActivationState(ACTIVE_TAG);
  body.activate(true);
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!rb.useGravity_ || rb.kinematic_) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(bodyFlags);
  body.setGravity(rb.useGravity_ && !rb.kinematic_ ? world_.getGravity() : btVector3(0, 0, 0));
  // Frozen axes are world axes, as the common engines have them.
  unsigned c = rb.constraints_;
  btVector3 angular((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1, (c & kFreezeRotationZ) ? 0 : 1);
  btVector3 linear((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1, (c & kFreezePositionZ) ? 0 : 1);
  body.setAngularFactor(angular);
  body.setLinearFactor(linear);
  body.setAngularVelocity(body.getAngularVelocity() * angular);
  body.setLinearVelocity(body.getLinearVelocity() * linear);
}

void BodySet::updateMass(BodyRecord& b) {
  ++changes_;
  b.massDirty = false;
  btCompoundShape& shape = *b.compound;
  shape.recalculateLocalAabb();
  btRigidBody& body = *b.body;
  body.activate(true);  // new mass or shape: it must find its rest again
  if (b.rb->kinematic_) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    float mass = std::max(b.rb->mass_, 1e-6f);
    body.setMassProps(mass, inertiaOf(shape, mass));
  }
  // setMassProps marks a massless body static; a kinematic one must stay kinematic.
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  if (b.inWorld && body.getBroadphaseHandle()) {
    world_.updateSingleAabb(&body);
    ++movingVersion_;
    // Child indices may have moved: let Bullet build the pair's contacts afresh.
    cleanPairs(body);
  }
}

void BodySet::cleanPairs(btCollisionObject& o) {
  ++changes_;
  if (o.getBroadphaseHandle())
    world_.getPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), world_.getDispatcher());
}

void BodySet::updateBodyFilter(BodyRecord& b) {
  b.filterDirty = false;
  FilterInfo f;
  for (ColliderRecord* r : b.children) f.layerBits |= 1u << r->layer;
  f.reach = reachOf(layers_, f.layerBits);
  f.moving = true;
  f.dynamic = !b.rb->kinematic_;
  f.body = &b;
  bool changed = f.layerBits != b.filter.layerBits || f.reach != b.filter.reach || f.dynamic != b.filter.dynamic;
  b.filter = f;
  if (changed && b.inWorld) readd(b);
}

void BodySet::readd(BodyRecord& b) {
  ++changes_;
  // Pairs Bullet already holds were filtered with the old layers: start them again.
  leaveWorld(*b.body);
  enterWorld(*b.body);
  ++movingVersion_;
  applyBodyFlags(b);
}

// ---- colliders -----------------------------------------------------------------------

ColliderRecord* BodySet::addCollider(Collider& c) {
  ++changes_;
  auto rec = std::make_unique<ColliderRecord>();
  ColliderRecord& r = *rec;
  r.collider = &c;
  r.seq = nextSeq_++;
  r.layer = c.object().layer();
  r.key.kind = kindOf(c);
  c.native_ = &r;
  colliders_.push_back(std::move(rec));
  queueCheck(r);
  place(r);
  return &r;
}

void BodySet::removeCollider(ColliderRecord* r) {
  ++changes_;
  Collider& c = *r->collider;
  unplace(*r);
  if (r->queued) unchecked_.erase(std::remove(unchecked_.begin(), unchecked_.end(), r), unchecked_.end());
  if (c.native_ == r) c.native_ = nullptr;
  colliders_.erase(std::find_if(colliders_.begin(), colliders_.end(), [&](auto& p) { return p.get() == r; }));
}

void BodySet::place(ColliderRecord& r) {
  ++changes_;
  Collider& c = *r.collider;
  Rigidbody* rb = bodyAbove(c.object());
  BodyRecord* b = rb ? recordOf(*rb) : nullptr;
  // In a body's compound only convex shapes keep Bullet's child indices meaningful (and
  // a moving triangle mesh cannot collide with the static ones): a mesh there becomes
  // its convex hull.
  const bool convex = b && !c.isTrigger;
  if (!r.shape.shape || !shapeKeyMatches(r.key, c, convex)) {
    r.key = shapeKeyOf(c, kindOf(c), convex);
    r.shape = buildShape(c, r.key);
  }
  r.body = b;
  r.layer = c.object().layer();
  if (!r.shape.shape) return;  // nothing to collide with (an unknown mesh name)
  r.shape.shape->setUserPointer(&r);

  if (b && !r.trigger()) {
    r.childIndex = b->compound->getNumChildShapes();
    b->compound->addChildShape(childTransform(*b, c), r.shape.shape.get());
    b->children.push_back(&r);
    b->massDirty = b->filterDirty = true;
    markDirty();
    return;
  }
  r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *r.object;
  o.setCollisionShape(r.shape.shape.get());
  o.setUserIndex(kNativeCollider);
  o.setUserPointer(&r);
  o.setWorldTransform(colliderFrame(c));
  int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Static objects sleep, so Bullet never pairs two of them; riders stay awake.
  o.forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  if (b) b->riders.push_back(&r);
  updateOwnFilter(r);
  enterWorld(o);
  r.inWorld = true;
  ++(b ? movingVersion_ : staticVersion_);
}

void BodySet::wakeTouching(const btCollisionObject& o) {
  btDispatcher& d = *world_.getDispatcher();
  for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &o ? m->getBody1() : m->getBody1() == &o ? m->getBody0() : nullptr;
    // Only sleeping bodies: static objects sleep for good (see place).
    if (other && other->getActivationState() == ISLAND_SLEEPING && other->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !other->isStaticOrKinematicObject())
      const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void BodySet::unplace(ColliderRecord& r) {
  ++changes_;
  // What rested on it must notice that it is gone.
  if (r.body && r.childIndex >= 0)
    wakeTouching(*r.body->body);
  else if (r.object && r.inWorld && !r.trigger())
    wakeTouching(*r.object);
  if (BodyRecord* b = r.body; b && r.childIndex >= 0) {
    // Bullet fills the gap with the last child; keep our list in step with it.
    int i = r.childIndex;
    b->compound->removeChildShapeByIndex(i);
    ColliderRecord* last = b->children.back();
    b->children[i] = last;
    last->childIndex = i;
    b->children.pop_back();
    b->massDirty = b->filterDirty = true;
    markDirty();
  } else if (r.object) {
    if (r.inWorld) leaveWorld(*r.object);
    ++(b ? movingVersion_ : staticVersion_);
    if (b) b->riders.erase(std::remove(b->riders.begin(), b->riders.end(), &r), b->riders.end());
    r.object.reset();
  }
  r.inWorld = false;
  r.childIndex = -1;
  r.body = nullptr;
}

void BodySet::updateOwnFilter(ColliderRecord& r) {
  r.filterDirty = false;
  FilterInfo f;
  f.layerBits = 1u << r.layer;
  f.reach = reachOf(layers_, f.layerBits);
  f.moving = r.body != nullptr;
  f.trigger = r.trigger();
  f.scenery = r.isScenery();
  f.body = r.body;
  r.filter = f;
}

void BodySet::colliderMoved(Collider& c) {
  ++changes_;
  ColliderRecord* r = recordOf(c);
  if (!r) return;
  queueCheck(*r);  // a write of its or a parent's scale changes its shape
  // Moved under another body (or out from under one): it changes homes.
  Rigidbody* above = bodyAbove(c.object());
  if ((above ? recordOf(*above) : nullptr) != r->body) {
    unplace(*r);
    place(*r);
    return;
  }
  if (BodyRecord* b = r->body; b && r->childIndex >= 0) {
    // Moving the body's object moves every child with it: only a child that moved
    // relative to the body changes the compound.
    btTransform t = childTransform(*b, c);
    if (sameTransform(t, b->compound->getChildTransform(r->childIndex))) return;
    b->compound->updateChildTransform(r->childIndex, t, true);
    b->massDirty = true;
    markDirty();
  } else if (r->object) {
    if (!r->body && !r->trigger()) wakeTouching(*r->object);
    r->object->setWorldTransform(colliderFrame(c));
    if (r->inWorld) world_.updateSingleAabb(r->object.get());
    ++(r->body ? movingVersion_ : staticVersion_);
  }
}

void BodySet::layerChanged(Collider& c) {
  ++changes_;
  if (ColliderRecord* r = recordOf(c)) {
    r->filterDirty = true;
    markDirty();
  }
}

void BodySet::refilterAll() {
  ++changes_;
  for (auto& r : colliders_) r->filterDirty = true;
  markDirty();
}

void BodySet::syncRiders(BodyRecord& b) {
  ++riderMoves_;
  for (ColliderRecord* r : b.riders) {
    r->object->setWorldTransform(colliderFrame(*r->collider));
    if (r->inWorld) world_.updateSingleAabb(r->object.get());
  }
  if (!b.riders.empty()) ++movingVersion_;
}

void BodySet::queueCheck(ColliderRecord& r) {
  if (r.queued) return;
  r.queued = true;
  unchecked_.push_back(&r);
}

void BodySet::shapeChanged(ColliderRecord& r) {
  ++changes_;
  queueCheck(r);
}

void BodySet::rescan(ColliderRecord& r) {
  Collider& c = *r.collider;
  bool convex = r.body && !c.isTrigger;
  if (shapeKeyMatches(r.key, c, convex)) return;  // (also when it has no shape)
  unplace(r);
  r.shape = BuiltShape{};
  place(r);
}

void BodySet::checkAllShapes() const {
#ifndef NDEBUG
  // Debug builds look for shape fields changed without shapeChanged(). Physics moving a
  // body never changes a scale, so only the fields can differ here.
  for (const auto& rec : colliders_) {
    const ColliderRecord& r = *rec;
    assert(r.queued || shapeFieldsMatch(r.key, *r.collider, r.body && !r.collider->isTrigger));
  }
#endif
}

void BodySet::refresh(bool step) {
  if (step) checkAllShapes();
  // A rebuild (unplace, place) never queues another check, so the list holds still.
  for (ColliderRecord* r : unchecked_) {
    rescan(*r);
    if (step) r->queued = false;
  }
  if (step) unchecked_.clear();
  if (!dirty_) return;
  dirty_ = false;
  for (auto& rec : colliders_) {
    ColliderRecord& r = *rec;
    if (!r.filterDirty) continue;
    r.filterDirty = false;
    r.layer = r.collider->object().layer();
    if (r.body && r.childIndex >= 0) {
      r.body->filterDirty = true;
    } else if (r.object && r.inWorld) {
      // The broadphase filtered this object's pairs with its old layer: pair it again.
      updateOwnFilter(r);
      leaveWorld(*r.object);
      enterWorld(*r.object);
      ++(r.body ? movingVersion_ : staticVersion_);
    }
  }
  for (auto& rec : bodies_) {
    BodyRecord& b = *rec;
    if (b.massDirty) updateMass(b);
    if (b.filterDirty) {
      // Children are filtered pair by pair in the narrowphase; dropping the pairs' old
      // contacts is enough unless the body's layers as a whole changed (then readd).
      updateBodyFilter(b);
      if (b.inWorld) cleanPairs(*b.body);
    }
  }
}

}  // namespace engine
