#pragma once
// Rigid bodies, colliders, wheels, ray casts and contact events on Bullet. Game code
// speaks in these terms; nothing of the physics itself is written here by hand.
//
// Drag: the velocity a body loses per second is `drag` times its velocity (linear drag
// as in the common engines: v *= 1 / (1 + drag * dt) each step). 0.05 on water barely
// slows a boat, 0.5 in the air is a soft brake, 1 on a soft landing halves in ~0.7 s.
// Angular drag works the same way on the angular velocity. Bullet's own damping is not
// used (its law is v *= (1 - d)^dt); both drags are applied once per step, before the
// step integrates.
//
// The world steps once per engine physics step (0.02 s of scaled time), so nothing moves
// while time stands still. Events are gathered during the step and delivered after it,
// triggers first, then collisions, each pair in the order its colliders were enabled;
// both sides hear each event: the behaviours on the collider's object and, when the
// collider sits on a child of its body's object, those on the body's object too. When a
// collider leaves (disabled, destroyed, its object deactivated) its pairs end at once,
// with exit events. As in the common engines, a pair needs a body: two colliders
// without one never meet, and two solid colliders need a body that is not kinematic.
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
template <class T>
class TypeBuilder;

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
  /// The other body's velocity minus this one's, as they were before the step in which
  /// they met (after the solver has separated them it would read zero). Empty on exit.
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
  /// The centre of mass in world space.
  Vec3 worldCenterOfMass() const;

  /// A body that has rested for a while sleeps: it stays where it is and costs nothing
  /// until another body touches it, game code moves it, pushes it, sets its velocity or
  /// changes its settings (all of which wake it). Kinematic bodies never sleep.
  bool isSleeping() const;
  void wakeUp();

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

  static void reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class BulletWorld;
  friend class BodySet;
  float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f;
  bool useGravity_ = true, kinematic_ = false;
  unsigned constraints_ = kFreezeNone;
  Vec3 centerOfMass_{0};
  // Kept while there is no Bullet body (no physics world, or not enabled yet).
  Vec3 velocity_{0}, angularVelocity_{0};
  void* body_ = nullptr;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0};
  /// The body this collider moves with (on its object or a parent), or null if static.
  Rigidbody* attachedRigidbody() const;
  /// Shape fields were changed after the collider's first step: rebuild its shape.
  void shapeChanged();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onTransformWritten() override;
  void onLayerChanged() override;

  void* nativeObject() const { return native_; }

 protected:
  friend class BulletWorld;
  friend class BodySet;
  void* native_ = nullptr;
};

// Shape fields (size, radius, isTrigger, ...) are plain fields. Those of a collider
// enabled since the last step are read at the next step (and at the next ray cast), so
// code may set them right after addComponent; a write of the collider's transform (or a
// parent's) has them read again. Code that changes them later calls shapeChanged(): the
// world then rebuilds the shape before the next step. Nothing else is polled, so a
// thousand static colliders cost no shape checks per step (debug builds do check them
// all, and assert that none changed unannounced).
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  static void reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void reflect(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z
  static void reflect(TypeBuilder<CapsuleCollider>& t);
};

/// A static triangle mesh (water, ramps, banks): a named procedural mesh with a size, or
/// explicit triangles. On a body (kinematic too) it becomes the convex hull of its points.
class MeshCollider : public Collider {
 public:
  std::string mesh = "plane";     // plane | box | wedge | ... (the render mesh names)
  Vec3 size{1, 1, 1};
  std::vector<Vec3> vertices;     // optional explicit triangles (3 per triangle)
  static void reflect(TypeBuilder<MeshCollider>& t);
};

struct WheelHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float force = 0;         // suspension force, newtons
  /// Grip the tyre asked for over the grip it has, signed (beyond +-1 it slides):
  /// along the wheel's heading and across it.
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

/// A wheel held by a suspension ray under its body.
///
/// Each step the wheel casts a ray from its object's position along the body's down
/// axis, suspensionDistance + radius long (it ignores its own body, triggers and layers
/// its own layer does not collide with). On a hit the suspension pushes the body up at
/// the contact: it carries the body's share of the weight (mass / wheels) at
/// targetPosition (0 = fully extended, 1 = fully compressed) and adds spring x (compression
/// - target) and damper x compression speed, solved implicitly so that any mass is stable
/// at 0.02 s. The tyre then pushes along its heading (the body's forward turned by
/// steerAngle, positive to the right) with motorTorque / radius, brakes with up to
/// brakeTorque / radius against the rolling speed, and cancels sideways sliding; both
/// are capped by grip = stiffness x the suspension load.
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
  /// Tyre forces act this far above the ground contact, along the body's up axis (a
  /// point nearer the centre of mass rolls the body less in turns).
  float forceAppPointDistance = 0;

  bool isGrounded() const { return grounded_; }
  /// What the wheel touches now; false (hit untouched) in the air.
  bool getGroundHit(WheelHit& hit) const;
  float rpm() const { return rpm_; }
  /// Where the wheel centre sits now (world), for the wheel's mesh.
  Vec3 wheelPosition() const { return wheelPos_; }

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<WheelCollider>& t);

 private:
  friend class BulletWorld;
  friend class WheelSolver;
  bool grounded_ = false;
  WheelHit hit_;
  Handle<Collider> hitCollider_;  // what hit_.collider names, checked when read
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

  /// First hit along a ray, within maxDistance, on layers in `layerMask`; the colliders
  /// of `ignore` (a body casting from inside itself) are not seen.
  virtual bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                       unsigned layerMask = layers::kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::Ignore, const Rigidbody* ignore = nullptr) = 0;

  /// Changes whenever a ray may find something else than before: at every physics step,
  /// and whenever a body or collider is added, removed, moved by game code, or changed in
  /// layer, shape or settings. While it stays the same, the same ray gives the same hit,
  /// so a caller may keep what it found (sensors between two steps).
  virtual std::uint64_t worldVersion() const = 0;

  /// Whether two layers collide (the matrix is symmetric).
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const { return (matrix_[a] >> b) & 1u; }
  /// Whether colliders on `layer` touch static scenery (solid colliders without a body)
  /// whatever the matrix says: "IgnoreCollision" does, so a respawning racer still
  /// floats on the water and hits the banks while it passes through other racers.
  void setTouchesScenery(int layer, bool touches);
  bool touchesScenery(int layer) const { return (sceneryLayers_ >> layer) & 1u; }

 protected:
  PhysicsWorld();
  /// The matrix or the scenery layers changed: existing pairs must be filtered again.
  virtual void filterChanged() {}
  std::uint32_t matrix_[32];
  std::uint32_t sceneryLayers_ = 0;
};

/// Creates the Bullet world and adds it to the engine's frame systems. Declare it after
/// the engine so that it goes first; it then clears engine.physics(), and the engine's
/// own teardown leaves the (already gone) bodies alone. Run no frame after that.
std::unique_ptr<PhysicsWorld> createPhysicsWorld(Engine& engine);

void registerPhysicsTypes();

}  // namespace engine
