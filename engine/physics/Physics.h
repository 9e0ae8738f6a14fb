#pragma once
// Rigid bodies, colliders, wheels, ray casts and contact events on Bullet. Game code
// speaks in these terms; nothing of the physics itself is written here by hand.
//
// Drag: the velocity a body loses per second is `drag` times its velocity (linear drag
// as in the common engines: v *= 1 / (1 + drag * dt) each step). 0.05 on water barely
// slows a boat, 0.5 in the air is a soft brake, 1 on a soft landing halves in ~0.7 s.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum RigidbodyConstraints : unsigned {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};  // pointing away from the other collider, toward this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// A collision as seen from one side of the pair.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  Object* object = nullptr;      // the other collider's object
  Rigidbody* rigidbody = nullptr;
  Vec3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;
  float relativeSpeed() const { return glm::length(relativeVelocity); }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;  // the collider's object
  Object* root = nullptr;    // that object's root
  Rigidbody* rigidbody = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

enum class QueryTriggers { Ignore, Collide };

class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  void setMass(float m);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool g);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool k);
  unsigned constraints() const { return constraints_; }
  /// Freezing rotation stops the solver from turning the body; a direct rotation write
  /// still turns it.
  void setConstraints(unsigned c);
  Vec3 centerOfMass() const { return centerOfMass_; }  // local frame
  void setCenterOfMass(Vec3 c);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second, world frame
  void setAngularVelocity(Vec3 w);
  /// Velocity of the body at a world point.
  Vec3 pointVelocity(Vec3 worldPoint) const;

  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onTransformWritten() override;
  void onLayerChanged() override;

  /// Bullet's body (engine/physics internals only).
  void* nativeBody() const { return body_; }

 private:
  friend class BulletWorld;
  float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f;
  bool useGravity_ = true, kinematic_ = false;
  unsigned constraints_ = kFreezeNone;
  Vec3 centerOfMass_{0};
  void* body_ = nullptr;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0};
  /// The body this collider moves with (on its object or a parent), or null if static.
  Rigidbody* attachedRigidbody() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onTransformWritten() override;
  void onLayerChanged() override;

  void* nativeObject() const { return native_; }

 protected:
  friend class BulletWorld;
  void* native_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z
};

/// A static triangle mesh (water, ramps, banks): a named procedural mesh with a size, or
/// explicit triangles.
class MeshCollider : public Collider {
 public:
  std::string mesh = "plane";     // plane | box | wedge | ... (the render mesh names)
  Vec3 size{1, 1, 1};
  std::vector<Vec3> vertices;     // optional explicit triangles (3 per triangle)
};

struct WheelHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float force = 0;
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

/// A wheel held by a suspension ray under its body.
class WheelCollider : public Component {
 public:
  float radius = 0.4f;
  float suspensionDistance = 0.3f;
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;
  float forwardStiffness = 1.0f;
  float sidewaysStiffness = 1.0f;
  float motorTorque = 0;
  float brakeTorque = 0;
  float steerAngle = 0;  // degrees

  bool isGrounded() const { return grounded_; }
  /// What the wheel touches now; false (hit untouched) in the air.
  bool getGroundHit(WheelHit& hit) const;
  float rpm() const { return rpm_; }
  /// Where the wheel centre sits now (world), for the wheel's mesh.
  Vec3 wheelPosition() const { return wheelPos_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class BulletWorld;
  bool grounded_ = false;
  WheelHit hit_;
  float rpm_ = 0;
  Vec3 wheelPos_{0};
  float compression_ = 0;
};

/// The physics world of the running game (one, kept across scene loads; scene objects
/// take their bodies with them).
class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;

  Vec3 gravity{0, -9.81f, 0};

  /// First hit along a ray, within maxDistance, on layers in `layerMask`.
  virtual bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                       unsigned layerMask = layers::kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::Ignore) = 0;

  /// Whether two layers collide (the matrix is symmetric).
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const { return (matrix_[a] >> b) & 1u; }

 protected:
  PhysicsWorld();
  std::uint32_t matrix_[32];
};

/// Creates the Bullet world and adds it to the engine's frame systems.
std::unique_ptr<PhysicsWorld> createPhysicsWorld(Engine& engine);

void registerPhysicsTypes();

}  // namespace engine
