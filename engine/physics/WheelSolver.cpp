#include "engine/physics/WheelSolver.h"

#include "engine/core/Object.h"
#include "engine/physics/BodySet.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Tyre grip per unit of suspension load (a friction coefficient); the stiffness fields
// scale it per wheel.
constexpr float kGrip = 1.0f;
// Rounds of the grip solve: each wheel's friction changes what the others feel.
constexpr int kGripRounds = 6;

// Impulse needed per unit of velocity change at `r` (from the centre of mass) along `dir`.
float effectiveMass(const btRigidBody& body, const btVector3& r, const btVector3& dir) {
  btVector3 rxd = r.cross(dir);
  float denom = body.getInvMass() + rxd.dot(body.getInvInertiaTensorWorld() * rxd);
  return denom > 1e-12f ? 1.0f / denom : 0.0f;
}

btRigidBody* movingGround(const RayResult& hit) {
  btRigidBody* ground = const_cast<btRigidBody*>(btRigidBody::upcast(hit.object));
  return ground && !ground->isStaticOrKinematicObject() ? ground : nullptr;
}

btVector3 velocityAt(const btRigidBody& body, const btVector3& p) {
  return body.getVelocityInLocalPoint(p - body.getCenterOfMassPosition());
}

btVector3 relativeVelocity(const btRigidBody& body, const btRigidBody* ground, const btVector3& p) {
  btVector3 v = velocityAt(body, p);
  if (ground) v -= velocityAt(*ground, p);
  return v;
}

void keepAwake(btRigidBody& body) {
  // What activate() would do, unless it is done already: an awake body whose rest timer
  // stands at zero (nearly always so once its wheels push it each step).
  if (body.getActivationState() != ACTIVE_TAG || body.getDeactivationTime() != 0) body.activate();
}

// Pushes the wheel's body at `p`, and the ground the other way when it is a body too,
// with `p` already taken from both centres of mass. A wheel that pushes keeps its body
// (and a body it stands on) awake.
void pushFrom(btRigidBody& body, btRigidBody* ground, const btVector3& impulse, const btVector3& fromBody,
              const btVector3& fromGround) {
  keepAwake(body);
  body.applyImpulse(impulse, fromBody);
  if (ground) {
    keepAwake(*ground);
    ground->applyImpulse(-impulse, fromGround);
  }
}

// The same at `p` itself.
void push(btRigidBody& body, btRigidBody* ground, const btVector3& impulse, const btVector3& p) {
  pushFrom(body, ground, impulse, p - body.getCenterOfMassPosition(),
           ground ? p - ground->getCenterOfMassPosition() : btVector3(0, 0, 0));
}

float slipRatio(float wanted, float available) {
  if (available > 1e-9f) return wanted / available;
  return wanted == 0 ? 0.0f : std::copysign(10.0f, wanted);
}

bool drives(const BodyRecord* b) { return b && !b->rb->isKinematic(); }

}  // namespace

void WheelSolver::add(WheelCollider& w) {
  if (std::find(wheels_.begin(), wheels_.end(), &w) == wheels_.end()) wheels_.push_back(&w);
}

void WheelSolver::remove(WheelCollider& w) {
  wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), &w), wheels_.end());
}

void WheelSolver::step(float dt) {
  if (!(dt > 0)) return;
  // A body's weight is shared by the wheels under it, so count them first.
  contacts_.assign(wheels_.size(), Contact{});
  for (const auto& b : world_.bodySet().bodies()) b->wheels = 0;
  for (std::size_t i = 0; i < wheels_.size(); ++i)
    if (Rigidbody* rb = BodySet::bodyAbove(wheels_[i]->object())) {
      contacts_[i].body = BodySet::recordOf(*rb);
      ++contacts_[i].body->wheels;
    }
  for (std::size_t i = 0; i < wheels_.size(); ++i) cast(*wheels_[i], contacts_[i]);
  // Suspensions all see the velocities the step began with, then push together.
  for (std::size_t i = 0; i < wheels_.size(); ++i)
    if (contacts_[i].touching && drives(contacts_[i].body)) contacts_[i].load = suspension(*wheels_[i], contacts_[i], dt);
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const Contact& c = contacts_[i];
    if (c.load <= 0) continue;
    push(*c.body->body, movingGround(c.ray), toBt(c.up) * c.load, toBt(c.ray.point));
    wheels_[i]->hit_.force = c.load / dt;
  }
  for (std::size_t i = 0; i < wheels_.size(); ++i)
    if (contacts_[i].touching && drives(contacts_[i].body)) prepareTyre(*wheels_[i], contacts_[i], dt);
  for (int round = 0; round < kGripRounds; ++round)
    for (Contact& c : contacts_)
      if (c.gripping) gripOnce(c);
  for (std::size_t i = 0; i < wheels_.size(); ++i)
    if (contacts_[i].gripping) finishTyre(*wheels_[i], contacts_[i]);
}

void WheelSolver::cast(WheelCollider& w, Contact& c) {
  BodyRecord* b = c.body;
  Vec3 origin = w.transform().position();
  Quat rot = b ? b->rb->transform().rotation() : w.transform().rotation();
  c.up = rot * math::kUp;
  c.length = std::max(w.suspensionDistance, 0.0f) + std::max(w.radius, 0.0f);

  // The wheel sees what its layer collides with, never its own body or a trigger.
  int layer = w.object().layer();
  RayQuery q;
  q.layerMask = world_.collisionMask(layer);
  q.sceneryAlways = world_.touchesScenery(layer);
  q.triggers = false;
  q.ignore = b ? b->body.get() : nullptr;
  c.touching = c.length > 0 && world_.castRay(origin, origin - c.up * c.length, q, c.ray);
  w.hit_ = WheelHit{};
  if (!c.touching) {
    w.grounded_ = false;
    w.hitCollider_.reset();
    w.compression_ = 0;
    w.wheelPos_ = origin - c.up * std::max(w.suspensionDistance, 0.0f);
    w.rpm_ *= 0.98f;  // a lifted wheel spins down
    return;
  }
  w.grounded_ = true;
  w.hit_.collider = c.ray.collider->collider;
  w.hitCollider_ = c.ray.collider->collider;
  w.hit_.point = c.ray.point;
  w.hit_.normal = c.ray.normal;
  float distance = c.ray.fraction * c.length;
  w.compression_ = c.length - distance;
  w.wheelPos_ = origin - c.up * std::clamp(distance - w.radius, 0.0f, std::max(w.suspensionDistance, 0.0f));
}

float WheelSolver::suspension(const WheelCollider& w, const Contact& c, float h) const {
  // A spring and damper about the target compression, carrying this wheel's share of
  // the weight there. It is solved for the velocity at the end of the step (implicit),
  // gravity of the step included, so that stiff springs on light bodies stay stable at
  // 0.02 s and a body at rest stands exactly at the target.
  const btRigidBody& body = *c.body->body;
  const btRigidBody* ground = movingGround(c.ray);
  const btVector3 a = toBt(c.up), p = toBt(c.ray.point);
  const float compression = c.length - c.ray.fraction * c.length;
  const float target = std::clamp(w.targetPosition, 0.0f, 1.0f) * std::max(w.suspensionDistance, 0.0f);
  const float gravityAlong = c.body->rb->useGravity() ? glm::dot(world_.gravity, c.up) : 0.0f;
  const float sprung = c.body->rb->mass() / static_cast<float>(std::max(c.body->wheels, 1));
  const float weight = sprung * std::max(0.0f, -gravityAlong);
  const float k = std::max(w.spring, 0.0f), d = std::max(w.damper, 0.0f);
  const float mn = effectiveMass(body, p - body.getCenterOfMassPosition(), a);
  if (mn <= 0) return 0;
  const float u = relativeVelocity(body, ground, p).dot(a) + gravityAlong * h;
  float load = h * (k * (compression - target) - (h * k + d) * u + weight) / (1 + h * (h * k + d) / mn);
  return std::max(load, 0.0f);
}

void WheelSolver::prepareTyre(WheelCollider& w, Contact& c, float h) {
  // The heading is the body's forward turned by the steer angle, laid on the ground.
  btRigidBody& body = *c.body->body;
  const Vec3 n = c.ray.normal;
  Quat rot = c.body->rb->transform().rotation();
  Vec3 heading = rot * (math::angleAxis(w.steerAngle, math::kUp) * math::kForward);
  Vec3 fw = math::normalized(heading - n * glm::dot(heading, n));
  if (glm::length(fw) == 0) return;  // the wheel faces straight into the ground
  c.gripping = true;
  c.ground = movingGround(c.ray);
  c.forward = toBt(fw);
  c.side = toBt(math::normalized(glm::cross(n, fw)));
  c.at = toBt(c.ray.point) + toBt(c.up) * w.forceAppPointDistance;
  c.fromBody = c.at - body.getCenterOfMassPosition();
  c.fromGround = c.ground ? c.at - c.ground->getCenterOfMassPosition() : btVector3(0, 0, 0);
  c.forwardMass = effectiveMass(body, c.fromBody, c.forward);
  c.sideMass = effectiveMass(body, c.fromBody, c.side);
  const float radius = std::max(w.radius, 1e-3f);
  c.forwardMax = std::max(w.forwardStiffness, 0.0f) * kGrip * c.load;
  c.sideMax = std::max(w.sidewaysStiffness, 0.0f) * kGrip * c.load;
  // The motor pushes once; the brake then holds the rolling speed within what is left.
  c.wantDrive = w.motorTorque / radius * h;
  c.drive = std::clamp(c.wantDrive, -c.forwardMax, c.forwardMax);
  c.brakeMax = std::max(w.brakeTorque, 0.0f) / radius * h;
  c.brakeLo = std::min(0.0f, std::max(-c.brakeMax, -c.forwardMax - c.drive));
  c.brakeHi = std::max(0.0f, std::min(c.brakeMax, c.forwardMax - c.drive));
  push(body, c.ground, c.forward * c.drive, c.at);
}

void WheelSolver::gripOnce(Contact& c) {
  btRigidBody& body = *c.body->body;
  btVector3 v = body.getVelocityInLocalPoint(c.fromBody);  // as relativeVelocity, its offsets kept
  if (c.ground) v -= c.ground->getVelocityInLocalPoint(c.fromGround);
  // Brake: stop the rolling speed, within the brake's torque and the grip.
  c.wantBrake = -v.dot(c.forward) * c.forwardMass;
  float braked = std::clamp(c.braked + c.wantBrake, c.brakeLo, c.brakeHi);
  // Sideways: cancel the slide, within the grip.
  c.wantSide = -v.dot(c.side) * c.sideMass;
  float gripped = std::clamp(c.gripped + c.wantSide, -c.sideMax, c.sideMax);
  pushFrom(body, c.ground, c.forward * (braked - c.braked) + c.side * (gripped - c.gripped), c.fromBody, c.fromGround);
  c.wantBrake += c.braked;
  c.wantSide += c.gripped;
  c.braked = braked;
  c.gripped = gripped;
}

void WheelSolver::finishTyre(WheelCollider& w, const Contact& c) {
  // What motor and brakes asked of the tyre (the brake no more than its torque gives).
  float forwardWanted = c.wantDrive + std::clamp(c.wantBrake, -c.brakeMax, c.brakeMax);
  w.hit_.forwardSlip = slipRatio(forwardWanted, c.forwardMax);
  w.hit_.sidewaysSlip = slipRatio(c.wantSide, c.sideMax);
  btVector3 v = relativeVelocity(*c.body->body, c.ground, c.at);
  w.rpm_ = v.dot(c.forward) / (2 * math::kPi * std::max(w.radius, 1e-3f)) * 60.0f;
}

}  // namespace engine
