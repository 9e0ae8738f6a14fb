#pragma once
// The seven sensor rays of an opponent boat: three forward (centre, right and left of
// it), two turned 30 degrees and two turned 90 degrees about the boat's up axis. The
// sensors only cast and classify; what a reading means to the driver is the driver's
// business (OpponentControl's sensor sweep).
//
// The water is the road, not an obstacle: rays do not see layer "Water" (nor "Ignore
// Raycast", nor trigger volumes). A ray that starts inside the boat's own hull never
// reports the boat itself.
#include "engine/math/Math.h"

#include <array>
#include <cstdint>

namespace engine {
class Collider;
class Object;
class PhysicsWorld;
class Transform;
struct RaycastHit;
}  // namespace engine

namespace zelkar {

/// The rays in the order the driver reads them.
enum class SensorRay : int { Centre, RightForward, LeftForward, RightAngle, LeftAngle, RightSide, LeftSide };
inline constexpr int kSensorRayCount = 7;

/// Lengths and spacing of the rays (the driver's tuning fields).
struct SensorLayout {
  float forwardDistance = 18;
  float forwardLateralDistance = 1.5f;
  float sidewayDistance = 2.5f;
  float angleDistance = 8;
  float sensorHeight = 0;
  bool operator==(const SensorLayout&) const = default;
};

/// What one ray found.
struct SensorReading {
  bool hit = false;
  /// The racer's root object when the ray hit a racer the sensors react to.
  engine::Object* racer = nullptr;
};

using SensorReadings = std::array<SensorReading, kSensorRayCount>;

class OpponentSensors {
 public:
  /// The boat's pose, read once per sweep.
  struct Pose {
    engine::Vec3 position, up, forward, right;
    bool operator==(const Pose&) const = default;
  };

  /// What a boat's last sweep cast from and found. A frame that runs no physics step, in
  /// which nothing in the physics world changed either, would find the same: the sweep
  /// then keeps these readings instead of casting again.
  struct Memory {
    const engine::PhysicsWorld* world = nullptr;  // the world it was cast in
    std::uint64_t worldVersion = 0;
    Pose pose;
    SensorLayout layout;
    std::array<engine::Collider*, kSensorRayCount> hits{};  // what each ray hit, if anything
  };

  /// Casts the seven rays from the boat's pose, in order.
  static void sweep(engine::PhysicsWorld& physics, const engine::Object& boat, const SensorLayout& layout,
                    SensorReadings& out);
  /// The same, keeping the last readings while the world and the pose stay the same.
  static void sweep(engine::PhysicsWorld& physics, const engine::Object& boat, const SensorLayout& layout,
                    SensorReadings& out, Memory& memory);

  /// The racer a hit names: the root of the collider's object when that root carries a
  /// racer record and the collider is not on "IgnoreCollision"; null otherwise.
  static engine::Object* racerHit(const engine::RaycastHit& hit);
  /// The same for a collider a ray hit.
  static engine::Object* racerOf(engine::Collider& collider);

  static Pose poseOf(const engine::Transform& boat);

  /// Origin, direction and length of one ray for a boat pose.
  static void ray(SensorRay r, const Pose& boat, const SensorLayout& layout, engine::Vec3& origin,
                  engine::Vec3& direction, float& length);
};

}  // namespace zelkar
