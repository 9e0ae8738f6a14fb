#include "ai/OpponentSensors.h"

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "race/Statistics.h"

#include <cmath>

namespace zelkar {

namespace {

constexpr unsigned kSensorMask =
    engine::layers::kAllLayers & ~(1u << engine::layers::kIgnoreRaycast) & ~(1u << engine::layers::kWater);
// A ray that met the boat's own hull starts again this far past the hull's face.
constexpr float kPastOwnHull = 0.01f;
// A hull is crossed once or twice (in and out); more means something odd: give up.
constexpr int kMostOwnHits = 2;

/// First hit along the ray that is not the boat itself. The rays start inside the hull,
/// so the boat's body is left out of the cast; a hit on anything else of the boat (a
/// collider that is not part of that body) is stepped past.
bool castPastSelf(engine::PhysicsWorld& physics, const engine::Object& self, const engine::Rigidbody* body,
                  engine::Vec3 origin, engine::Vec3 dir, float length, engine::RaycastHit& hit) {
  for (int own = 0; own <= kMostOwnHits; ++own) {
    if (!physics.raycast(origin, dir, length, hit, kSensorMask, engine::QueryTriggers::Ignore, body)) return false;
    if (hit.root != &self) return true;
    const float step = hit.distance + kPastOwnHull;
    origin += dir * step;
    length -= step;
    if (length <= 0) return false;
  }
  return false;
}

}  // namespace

engine::Object* OpponentSensors::racerHit(const engine::RaycastHit& hit) {
  if (!hit.object || hit.object->layer() == engine::layers::kIgnoreCollision) return nullptr;
  engine::Object* root = hit.root ? hit.root : hit.object;
  return root->getComponent<Statistics>() ? root : nullptr;
}

engine::Object* OpponentSensors::racerOf(engine::Collider& collider) {
  engine::RaycastHit hit;
  hit.collider = &collider;
  hit.object = &collider.object();
  hit.root = hit.object->root();
  return racerHit(hit);
}

OpponentSensors::Pose OpponentSensors::poseOf(const engine::Transform& boat) {
  const engine::Quat q = boat.rotation();
  return {boat.position(), q * engine::math::kUp, q * engine::math::kForward, q * engine::math::kRight};
}

void OpponentSensors::ray(SensorRay r, const Pose& boat, const SensorLayout& layout, engine::Vec3& origin,
                          engine::Vec3& direction, float& length) {
  // Turned rays stay in the boat's plane: forward and right mixed by the turn's angle.
  static const float kSin30 = 0.5f, kCos30 = std::sqrt(3.0f) / 2;
  origin = boat.position + boat.up * layout.sensorHeight;
  direction = boat.forward;
  length = layout.forwardDistance;
  switch (r) {
    case SensorRay::Centre: break;
    case SensorRay::RightForward: origin += boat.right * layout.forwardLateralDistance; break;
    case SensorRay::LeftForward: origin -= boat.right * layout.forwardLateralDistance; break;
    case SensorRay::RightAngle:
      direction = boat.forward * kCos30 + boat.right * kSin30;
      length = layout.angleDistance;
      break;
    case SensorRay::LeftAngle:
      direction = boat.forward * kCos30 - boat.right * kSin30;
      length = layout.angleDistance;
      break;
    case SensorRay::RightSide:
      direction = boat.right;
      length = layout.sidewayDistance;
      break;
    case SensorRay::LeftSide:
      direction = -boat.right;
      length = layout.sidewayDistance;
      break;
  }
}

void OpponentSensors::sweep(engine::PhysicsWorld& physics, const engine::Object& boat, const SensorLayout& layout,
                            SensorReadings& out) {
  Memory unused;
  sweep(physics, boat, layout, out, unused);
}

void OpponentSensors::sweep(engine::PhysicsWorld& physics, const engine::Object& boat, const SensorLayout& layout,
                            SensorReadings& out, Memory& memory) {
  const Pose pose = poseOf(boat.transform());
  if (memory.world == &physics && memory.worldVersion == physics.worldVersion() && memory.pose == pose &&
      memory.layout == layout) {
    // Same world, same rays: the same colliders. Whether one is a racer is read again,
    // as that is the racer's business, not the physics world's.
    for (int i = 0; i < kSensorRayCount; ++i) {
      SensorReading& r = out[i];
      r.hit = memory.hits[i] != nullptr;
      r.racer = r.hit ? racerOf(*memory.hits[i]) : nullptr;
    }
    return;
  }
  const auto* body = boat.getComponent<engine::Rigidbody>();
  for (int i = 0; i < kSensorRayCount; ++i) {
    engine::Vec3 origin, dir;
    float length;
    ray(static_cast<SensorRay>(i), pose, layout, origin, dir, length);
    engine::RaycastHit hit;
    SensorReading& r = out[i];
    r.hit = castPastSelf(physics, boat, body, origin, dir, length, hit);
    r.racer = r.hit ? racerHit(hit) : nullptr;
    memory.hits[i] = r.hit ? hit.collider : nullptr;
  }
  memory.world = &physics;
  memory.worldVersion = physics.worldVersion();
  memory.pose = pose;
  memory.layout = layout;
}

}  // namespace zelkar
