#include "vehicle/VehicleDrive.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "vehicle/VantorCarController.h"

#include <algorithm>
#include <cmath>

namespace zelkar {

namespace {
// The drive fades out over the last part of the top speed, so the boat settles at its
// top speed instead of hunting around it.
constexpr float kTorqueFadeShare = 0.08f;
// The hull is pushed as a whole, not through two rear tyres: every wheel drives, the
// rear ones more, so the boat pulls hard off the line without a wheel giving up its grip.
constexpr float kFrontDriveShare = 0.35f;
// Yaw help fades in up to this speed (km/h): a boat at rest does not spin on the spot.
constexpr float kYawAssistFullSpeed = 30;
// How hard the yaw help pulls the turn rate toward the wanted one (per second).
constexpr float kYawGain = 6.0f;
constexpr float kSpinGain = 14.0f;
// Speed lost in a turn, as a share of the sideways acceleration the turn takes.
constexpr float kTurnScrub = 0.2f;

using engine::Vec3;
namespace math = engine::math;

// Where a wheel's mount is and which way is up there, read once for the anti-roll bar.
struct Mount {
  Vec3 position, up;
};

Mount mountOf(const engine::WheelCollider& w) {
  const engine::Transform& t = w.transform();
  return {t.position(), t.up()};
}

// How far a wheel's suspension is pushed in, 0 (hanging free) .. 1 (fully in).
float compression(const engine::WheelCollider& w, const Mount& m) {
  if (!w.isGrounded() || w.suspensionDistance <= 0) return 0;
  float travel = math::dot(m.position - w.wheelPosition(), m.up);
  return std::clamp(1.0f - travel / w.suspensionDistance, 0.0f, 1.0f);
}

// Pushes the more compressed side of an axle up and the other down, as an anti-roll
// bar does, so the boat leans less in a turn.
void antiRollBar(engine::Rigidbody& body, engine::WheelCollider* left, engine::WheelCollider* right,
                 float stiffness) {
  if (!left || !right) return;
  const Mount l = mountOf(*left);
  const Mount r = mountOf(*right);
  float force = (compression(*left, l) - compression(*right, r)) * stiffness;
  if (force == 0) return;
  if (left->isGrounded()) body.addForceAtPosition(l.up * force, l.position);
  if (right->isGrounded()) body.addForceAtPosition(r.up * -force, r.position);
}
}  // namespace

float VehicleDrive::torqueShare(float speedKmh, float topKmh) {
  if (topKmh <= 0) return 0;
  float fade = topKmh * kTorqueFadeShare;
  return std::clamp((topKmh - speedKmh) / fade, 0.0f, 1.0f);
}

float VehicleDrive::steerLock(float speedKmh, float topKmh, float restLock, float fastLock) {
  float t = topKmh > 0 ? std::clamp(speedKmh / topKmh, 0.0f, 1.0f) : 0.0f;
  return math::lerp(restLock, fastLock, t);
}

void VehicleDrive::step(VantorCarController& car, engine::Rigidbody& body, const DriveInputs& in,
                        float /*dt*/) {
  const float speed = car.speedKmh();
  const float fwd = car.forwardSpeedKmh();
  const bool forwardGear = car.direction != -1;
  // In reverse the brake pedal drives and the gas pedal brakes.
  const float drivePedal = forwardGear ? in.throttle : in.brake;
  const float stopPedal = forwardGear ? in.brake : in.throttle;

  float motor = 0;
  if (!car.changingGear) {
    if (forwardGear)
      motor = drivePedal * car.engineTorque * torqueShare(fwd, car.maxSpeed);
    else
      motor = -drivePedal * car.engineTorque * car.reverseTorqueFactor *
              torqueShare(-fwd, car.maxReverseSpeed);
  }
  float brake = stopPedal * car.brakeTorque;
  // Off the power the water holds the hull back.
  if (drivePedal < 0.05f) brake += car.coastBrakeTorque;
  float rearBrake = brake + in.handbrake * car.handbrakeTorque;
  float steer = in.steer * steerLock(speed, car.maxSpeed, car.steerAngle, car.highSpeedSteerAngle);
  applyWheels(car, motor, brake, rearBrake, steer);

  // A loose tail: the hand-brake lets it slide out, and a hard carve at speed a little.
  engine::WheelCollider* rl = car.rearLeftWheel.get();
  engine::WheelCollider* rr = car.rearRightWheel.get();
  if (baseRearGrip_ < 0 && rl) baseRearGrip_ = rl->sidewaysStiffness;
  if (baseRearGrip_ >= 0) {
    float carve = std::fabs(in.steer) * std::clamp(speed / std::max(car.maxSpeed, 1.0f), 0.0f, 1.0f);
    float grip = baseRearGrip_ * math::lerp(1.0f, car.handbrakeGrip, in.handbrake) *
                 math::lerp(1.0f, car.carveGrip, carve);
    if (rl) rl->sidewaysStiffness = grip;
    if (rr) rr->sidewaysStiffness = grip;
  }
  addBodyForces(car, body, in);
}

void VehicleDrive::applyWheels(VantorCarController& car, float motor, float brake, float rearBrake,
                               float steer) {
  if (auto* w = car.frontLeftWheel.get()) {
    w->motorTorque = motor * kFrontDriveShare * 0.5f;
    w->brakeTorque = brake;
    w->steerAngle = steer;
  }
  if (auto* w = car.frontRightWheel.get()) {
    w->motorTorque = motor * kFrontDriveShare * 0.5f;
    w->brakeTorque = brake;
    w->steerAngle = steer;
  }
  if (auto* w = car.rearLeftWheel.get()) {
    w->motorTorque = motor * (1 - kFrontDriveShare) * 0.5f;
    w->brakeTorque = rearBrake;
    w->steerAngle = 0;
  }
  if (auto* w = car.rearRightWheel.get()) {
    w->motorTorque = motor * (1 - kFrontDriveShare) * 0.5f;
    w->brakeTorque = rearBrake;
    w->steerAngle = 0;
  }
}

void VehicleDrive::addBodyForces(VantorCarController& car, engine::Rigidbody& body, const DriveInputs& in) {
  if (!car.anyWheelGrounded()) return;  // in the air the boat flies on its own
  const engine::Transform& t = car.transform();
  const Vec3 up = t.up();
  const Vec3 v = body.velocity();
  const float speedMs = math::length(v);

  body.addForce(up * (-car.downforce * speedMs * speedMs));
  antiRollBar(body, car.frontLeftWheel.get(), car.frontRightWheel.get(), car.antiRoll);
  antiRollBar(body, car.rearLeftWheel.get(), car.rearRightWheel.get(), car.antiRoll);

  // Turn control: pull the turn rate toward what the steering asks for (and toward none
  // with the wheel straight, which keeps a fast boat from spinning out). At speed the
  // rate is capped by what the water can hold. Going backward the turn is mirrored, as
  // with a car. The hand-brake asks for more turn and lets the tail go.
  const float speed = speedMs * 3.6f;
  float fade = std::clamp(speed / kYawAssistFullSpeed, 0.0f, 1.0f);
  if (fade <= 0) return;
  float going = car.forwardSpeedKmh() >= 0 ? 1.0f : -1.0f;
  float rate = std::min(car.maxTurnRate * math::kDeg2Rad, car.turnGrip / std::max(speedMs, 0.1f));
  float wanted = in.steer * rate * (1 + 0.3f * in.handbrake) * fade * going;
  float current = math::dot(body.angularVelocity(), up);
  // Turning past what was asked is caught harder than turning in is helped: a slide
  // stays a slide.
  bool overTurning = std::fabs(current) > std::fabs(wanted) || current * wanted < 0;
  float gain = overTurning ? kSpinGain : kYawGain;
  float hold = 1.0f - 0.15f * in.handbrake;
  body.addTorque(up * ((wanted - current) * gain * fade * hold), engine::ForceMode::Acceleration);

  // A hull carving hard scrubs off some speed.
  engine::Vec3 flat{v.x, 0, v.z};
  float flatSpeed = math::length(flat);
  if (flatSpeed > 0.5f) {
    float scrub = kTurnScrub * std::fabs(current) * flatSpeed;
    body.addForce(flat * (-scrub / flatSpeed), engine::ForceMode::Acceleration);
  }
}

}  // namespace zelkar
