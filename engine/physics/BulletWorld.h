#pragma once
// The physics world of the game on Bullet: one btDiscreteDynamicsWorld stepped once per
// engine physics step, with our layer filter, drag, wheels and contact events around it.
#include "engine/physics/BodySet.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/StaticRayIndex.h"

#include <memory>

namespace engine {

/// What an engine-internal ray may hit.
struct RayQuery {
  std::uint32_t layerMask = layers::kAllLayers;
  bool sceneryAlways = false;  // static scenery whatever its layer (wheels on layer 8)
  bool triggers = false;
  const btCollisionObject* ignore = nullptr;  // a body that casts the ray
};

struct RayResult {
  ColliderRecord* collider = nullptr;
  const btCollisionObject* object = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float fraction = 1;  // of the way from `from` to `to`
};

class WheelSolver;

class BulletWorld final : public PhysicsWorld, public FrameSystem {
 public:
  explicit BulletWorld(Engine& engine);
  ~BulletWorld() override;
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  /// The Bullet world of a component's engine (null when it runs without physics).
  static BulletWorld* of(const Component& c);

  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, unsigned layerMask,
               QueryTriggers triggers, const Rigidbody* ignore) override;

  std::uint64_t worldVersion() const override { return steps_ + bodies_->changes(); }

  void physicsStep(float dt) override;
  void dispatchPhysicsEvents() override;

  /// First hit between two points for engine-internal rays.
  bool castRay(Vec3 from, Vec3 to, const RayQuery& q, RayResult& out);
  /// The same through Bullet's broadphase tree alone (the path of long rays); what it
  /// reports matches castRay but for the order of exact distance ties.
  bool castRayThroughBroadphase(Vec3 from, Vec3 to, const RayQuery& q, RayResult& out);
  /// The layers that `layer` collides with.
  std::uint32_t collisionMask(int layer) const { return matrix_[layer]; }
  /// Whether two colliders may touch: the matrix, or scenery for a layer that always
  /// touches it. Triggers follow the matrix only.
  bool collidersMayTouch(const ColliderRecord& a, const ColliderRecord& b) const;

  BodySet& bodySet() { return *bodies_; }
  WheelSolver& wheels() { return *wheels_; }
  ContactTracker& contacts() { return contacts_; }
  btDiscreteDynamicsWorld& dynamics() { return *world_; }

  // Component hooks.
  void colliderEnabled(Collider& c);
  void colliderDisabled(Collider& c);

 protected:
  void filterChanged() override;

 private:
  void prepareQueries();
  void capturePreStepVelocities();
  void applyDrag(float dt);
  void writeBack();
  void gatherContacts();
  Vec3 preStepVelocityOf(const btCollisionObject* o) const;
  void collectMovingObjects();
  bool finishRay(const btCollisionWorld::ClosestRayResultCallback& cb, const ColliderRecord* record,
                 RayResult& out) const;

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<BodySet> bodies_;
  ContactTracker contacts_;
  std::unique_ptr<WheelSolver> wheels_;
  Vec3 worldGravity_{0};
  std::uint64_t steps_ = 0;
  bool aabbsStale_ = false;
  StaticRayIndex staticRays_;
  // The moving objects' broadphase bounds, copied when any of them changed: after a
  // step, after the bounds caught up with it, or when BodySet moved or replaced one.
  struct MovingBounds {
    const btBroadphaseProxy* proxy;
    btVector3 bounds[2];
  };
  std::vector<MovingBounds> moving_;
  // The same bounds sorted by their low x, so that a ray finds the few near it by a
  // binary search; `index` points back into moving_, whose order rays keep.
  struct MovingSpan {
    btScalar x0, x1, z0, z1;
    int index;
    const void* object;  // its collision object, so that the caster's own is left out here
  };
  std::vector<MovingSpan> movingByX_;
  btScalar widestX_ = 0;
  bool movingUnsorted_ = false;  // bounds that do not sort (not finite): test them all
  std::vector<int> nearRay_;  // castRay's scratch
  // Contact manifolds between two resting objects (asleep, or asleep on scenery): Bullet
  // leaves them alone, so what gatherContacts made of them last step still holds while
  // nothing was edited and the bodies' velocities are the same.
  struct RestingManifold {
    const btPersistentManifold* manifold;
    const btCollisionObject *o0, *o1;
    int points;
    Vec3 v0, v1;
    std::size_t first, count;  // in restingTouches_
  };
  bool reuseResting(const btPersistentManifold& m, const Vec3& v0, const Vec3& v1);
  void compactRestingTouches();
  std::vector<RestingManifold> resting_, nextResting_;
  std::vector<ContactTracker::Touch> restingTouches_, nextRestingTouches_;
  std::size_t restingCursor_ = 0;
  std::uint64_t restingEdits_ = ~std::uint64_t(0);
  std::uint64_t movingVersion_ = ~std::uint64_t(0);
  std::uint64_t boundsEpoch_ = 0, movingEpoch_ = ~std::uint64_t(0);
};

}  // namespace engine
