#pragma once
// engine/physics internals: the bodies and colliders of the world and where each
// collider lives in Bullet. Solid colliders of a body are children of its compound shape
// (they may sit on child objects); static colliders and all triggers have collision
// objects of their own, triggers on a body riding along with it.
#include "engine/physics/PhysicsRecords.h"

#include <memory>
#include <vector>

namespace engine {

class BodySet {
 public:
  BodySet(btDiscreteDynamicsWorld& world, const PhysicsWorld& layers);
  ~BodySet();
  BodySet(const BodySet&) = delete;
  BodySet& operator=(const BodySet&) = delete;

  static BodyRecord* recordOf(const Rigidbody& rb);
  static ColliderRecord* recordOf(const Collider& c);
  /// The nearest enabled body at or above `o`.
  static Rigidbody* bodyAbove(const Object& o);

  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  /// The object was moved by game code: the body jumps there, keeping its velocity.
  void teleport(Rigidbody& rb);
  void massChanged(Rigidbody& rb);
  void kinematicChanged(Rigidbody& rb);
  /// Gravity use or rotation / position constraints changed.
  void flagsChanged(Rigidbody& rb);
  void centerOfMassChanged(Rigidbody& rb);

  ColliderRecord* addCollider(Collider& c);
  void removeCollider(ColliderRecord* r);
  void colliderMoved(Collider& c);
  /// Takes effect at the next refresh (the start of the next step, or a query).
  void layerChanged(Collider& c);
  /// The layer matrix changed: every object is filtered again.
  void refilterAll();

  /// The collider's shape fields may have changed: compare them at the next refresh.
  void shapeChanged(ColliderRecord& r);

  /// Brings Bullet up to date: changed layers and masses, and the shapes of the
  /// colliders that may have changed (enabled since the last step, moved by game code,
  /// or announced). `step`: the world is about to step, so those checks are done with;
  /// a query checks them too but keeps them for the step (code that adds a collider
  /// sets its size right after; a query in between must see that size).
  void refresh(bool step);
  /// Whether a refresh for a query has anything to do (every ray asks first).
  bool queryRefreshNeeded() const { return dirty_ || !unchecked_.empty(); }
  /// Triggers riding on a body follow their objects after the body moved.
  void syncRiders(BodyRecord& b);

  const std::vector<std::unique_ptr<BodyRecord>>& bodies() const { return bodies_; }
  const std::vector<std::unique_ptr<ColliderRecord>>& colliders() const { return colliders_; }
  /// Changes whenever a static collision object (no body) is added, removed or moved.
  std::uint64_t staticVersion() const { return staticVersion_; }
  /// Changes whenever a moving collision object (a body, a trigger riding on one) joins
  /// or leaves Bullet's world, or has its bounds computed again outside a world step.
  std::uint64_t movingVersion() const { return movingVersion_; }
  /// Changes whenever game code changed anything here (see PhysicsWorld::worldVersion).
  /// Shapes waiting for their check may still change unannounced, so while any wait it
  /// changes at every call.
  std::uint64_t changes() const {
    if (!unchecked_.empty()) ++changes_;
    return changes_ + riderMoves_;
  }
  /// Changes whenever game code changed anything here, triggers following their bodies
  /// aside: while it stays, every collider keeps its record, body and place.
  std::uint64_t edits() const { return changes_; }

 private:
  // Every way into or out of Bullet's world goes through these (see dropFromOrder).
  void enterWorld(btCollisionObject& o);
  void enterWorld(btRigidBody& b);
  void leaveWorld(btCollisionObject& o);
  void leaveWorld(btRigidBody& b);
  void dropFromOrder(const btCollisionObject& o);
  void place(ColliderRecord& r);
  void unplace(ColliderRecord& r);
  void updateMass(BodyRecord& b);
  void updateBodyFilter(BodyRecord& b);
  void updateOwnFilter(ColliderRecord& r);
  void applyBodyFlags(BodyRecord& b);
  void readd(BodyRecord& b);
  void cleanPairs(btCollisionObject& o);
  /// Sleeping bodies in contact with `o` wake (it moves or goes away).
  void wakeTouching(const btCollisionObject& o);
  btTransform bodyFrame(const Rigidbody& rb) const;
  btTransform colliderFrame(const Collider& c) const;
  btTransform childTransform(const BodyRecord& b, const Collider& c) const;
  void markDirty() { dirty_ = true; }
  void rescan(ColliderRecord& r);
  void queueCheck(ColliderRecord& r);
  void checkAllShapes() const;

  btDiscreteDynamicsWorld& world_;
  const PhysicsWorld& layers_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;        // in enable order
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // in enable order
  // All objects in the world, scenery too, in the order Bullet's own list would hold
  // them; the list Bullet walks each step is this without the scenery.
  std::vector<btCollisionObject*> order_;
  std::vector<ColliderRecord*> unchecked_;  // shapes to compare at the next refresh
  std::uint32_t nextSeq_ = 1;
  std::uint64_t staticVersion_ = 0;
  std::uint64_t movingVersion_ = 0;
  mutable std::uint64_t changes_ = 0;
  std::uint64_t riderMoves_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
