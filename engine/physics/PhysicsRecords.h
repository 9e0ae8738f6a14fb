#pragma once
// engine/physics internals: what the Bullet world keeps per body and per collider.
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeFactory.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct BodyRecord;

/// What the broadphase filter knows of one Bullet collision object.
struct FilterInfo {
  std::uint32_t layerBits = 0;  // the layers of its colliders
  std::uint32_t reach = 0;      // the layers those layers collide with
  bool moving = false;          // a body, or a trigger riding on one
  bool dynamic = false;         // a body that is not kinematic
  bool trigger = false;
  bool scenery = false;         // a solid collider without a body
  BodyRecord* body = nullptr;   // the body it is or rides on
};

/// The kind stored in a collision object's user index, telling its user pointer apart.
enum NativeKind : int { kNativeNone = 0, kNativeBody = 1, kNativeCollider = 2 };

/// One enabled collider. Solid colliders of a body are children of the body's compound
/// shape; every other collider (static ones, and triggers, also those riding on a body)
/// has a collision object of its own.
struct ColliderRecord {
  Collider* collider = nullptr;
  std::uint32_t seq = 0;  // enable order: sorts pairs and events
  BuiltShape shape;
  ShapeKey key;
  int layer = 0;
  BodyRecord* body = nullptr;  // the body it moves with, if any
  int childIndex = -1;         // in the body's compound, when it is a child there
  std::unique_ptr<btCollisionObject> object;  // its own object, when it is not a child
  FilterInfo filter;
  bool inWorld = false;
  bool filterDirty = false;
  bool queued = false;  // its shape is to be compared at the next refresh

  bool trigger() const { return key.trigger; }
  bool isScenery() const { return !body && !key.trigger; }
};

/// One enabled rigid body with its compound shape.
struct BodyRecord {
  Rigidbody* rb = nullptr;
  std::uint32_t seq = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> children;  // parallel to the compound's child shapes
  std::vector<ColliderRecord*> riders;    // triggers that ride on the body
  FilterInfo filter;
  Vec3 preStepVelocity{0};
  int wheels = 0;  // wheels holding it up, counted each step
  bool massDirty = true;
  bool filterDirty = false;
  bool inWorld = false;
};

inline FilterInfo* filterOf(const btCollisionObject* o) {
  switch (o->getUserIndex()) {
    case kNativeBody:
      return &static_cast<BodyRecord*>(o->getUserPointer())->filter;
    case kNativeCollider:
      return &static_cast<ColliderRecord*>(o->getUserPointer())->filter;
    default:
      return nullptr;
  }
}

/// The collider behind a collision object; `childIndex` picks the child of a body's
/// compound (contact points and ray hits carry it).
inline ColliderRecord* colliderOf(const btCollisionObject* o, int childIndex) {
  switch (o->getUserIndex()) {
    case kNativeBody: {
      auto* b = static_cast<BodyRecord*>(o->getUserPointer());
      if (b->children.size() == 1) return b->children[0];  // whatever index Bullet reports
      if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
      return b->children[childIndex];
    }
    case kNativeCollider:
      return static_cast<ColliderRecord*>(o->getUserPointer());
    default:
      return nullptr;
  }
}

}  // namespace engine
