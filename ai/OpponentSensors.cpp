#include "ai/OpponentSensors.h"

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "race/Statistics.h"

namespace zelkar {

namespace {

constexpr unsigned kSensorMask =
    engine::layers::kAllLayers & ~(1u << engine::layers::kIgnoreRaycast) & ~(1u << engine::layers::kWater);
// A ray that met the boat's own hull starts again this far past the hull's face.
constexpr float kPastOwnHull = 0.01f;
// A hull is crossed once or twice (in and out); more means something odd: give up.
constexpr int kMostOwnHits = 2;

/// First hit along the ray that is not the boat itself.
bool castPastSelf(engine::PhysicsWorld& physics, const engine::Object& self, engine::Vec3 origin, engine::Vec3 dir,
                  float length, engine::RaycastHit& hit) {
  for (int own = 0; own <= kMostOwnHits; ++own) {
    if (!physics.raycast(origin, dir, length, hit, kSensorMask, engine::QueryTriggers::Ignore)) return false;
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

void OpponentSensors::ray(SensorRay r, const engine::Transform& boat, const SensorLayout& layout,
                          engine::Vec3& origin, engine::Vec3& direction, float& length) {
  const engine::Vec3 up = boat.up();
  const engine::Vec3 forward = boat.forward();
  const engine::Vec3 right = boat.right();
  origin = boat.position() + up * layout.sensorHeight;
  direction = forward;
  length = layout.forwardDistance;
  auto turned = [&](float degrees) { return engine::math::angleAxis(degrees, up) * forward; };
  switch (r) {
    case SensorRay::Centre: break;
    case SensorRay::RightForward: origin += right * layout.forwardLateralDistance; break;
    case SensorRay::LeftForward: origin -= right * layout.forwardLateralDistance; break;
    case SensorRay::RightAngle:
      direction = turned(30);
      length = layout.angleDistance;
      break;
    case SensorRay::LeftAngle:
      direction = turned(-30);
      length = layout.angleDistance;
      break;
    case SensorRay::RightSide:
      direction = turned(90);
      length = layout.sidewayDistance;
      break;
    case SensorRay::LeftSide:
      direction = turned(-90);
      length = layout.sidewayDistance;
      break;
  }
}

void OpponentSensors::sweep(engine::PhysicsWorld& physics, const engine::Object& boat, const SensorLayout& layout,
                            SensorReadings& out) {
  for (int i = 0; i < kSensorRayCount; ++i) {
    engine::Vec3 origin, dir;
    float length;
    ray(static_cast<SensorRay>(i), boat.transform(), layout, origin, dir, length);
    engine::RaycastHit hit;
    SensorReading& r = out[i];
    r.hit = castPastSelf(physics, boat, origin, dir, length, hit);
    r.racer = r.hit ? racerHit(hit) : nullptr;
  }
}

}  // namespace zelkar
