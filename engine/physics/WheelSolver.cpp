#include "engine/physics/WheelSolver.h"

#include "engine/core/Object.h"
#include "engine/physics/BodySet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Tyre grip per unit of suspension load (a friction coefficient); the stiffness fields
// scale it per wheel.
constexpr float kGrip = 1.0f;
// Rounds of the grip solve: each wheel's friction changes what the others feel.
constexpr int kGripRounds = 6;

#if defined(__SSE2__)
// Bullet's vector arithmetic four lanes at a time, for the grip rounds (six per tyre per
// step). Every lane does the float operations Bullet's own scalar code does on that
// component, in the same order, so the bodies move by exactly the same bits.
__m128 load(const btVector3& v) { return _mm_loadu_ps(static_cast<const btScalar*>(v)); }

// x, y and z of `a` and the fourth float of `old` (Bullet's += leaves it alone), written
// at once: the next tyre on the body reads the velocity straight back.
void store(btVector3& v, __m128 a, __m128 old) {
  const __m128 zw = _mm_shuffle_ps(a, old, _MM_SHUFFLE(3, 3, 2, 2));
  _mm_storeu_ps(static_cast<btScalar*>(v), _mm_shuffle_ps(a, zw, _MM_SHUFFLE(2, 0, 1, 0)));
}

__m128 cross(__m128 a, __m128 b) {  // (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x)
  const __m128 ayzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
  const __m128 azxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
  const __m128 byzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
  const __m128 bzxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
  return _mm_sub_ps(_mm_mul_ps(ayzx, bzxy), _mm_mul_ps(azxy, byzx));
}

float dot(__m128 a, __m128 b) {  // (x + y) + z, as btVector3::dot adds them
  const __m128 p = _mm_mul_ps(a, b);
  const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
  return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}

// The inverse inertia times `t`, each row's dot product summed as Bullet sums it.
__m128 inertiaTimes(const btMatrix3x3& columns, __m128 t) {
  const __m128 x = _mm_shuffle_ps(t, t, _MM_SHUFFLE(0, 0, 0, 0));
  const __m128 y = _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1));
  const __m128 z = _mm_shuffle_ps(t, t, _MM_SHUFFLE(2, 2, 2, 2));
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(load(columns[0]), x), _mm_mul_ps(load(columns[1]), y)),
                    _mm_mul_ps(load(columns[2]), z));
}

// btRigidBody::applyImpulse, with the body's inverse inertia given by columns.
void applyImpulse(btRigidBody& body, const btMatrix3x3& inertiaColumns, __m128 impulse, __m128 fromBody) {
  if (body.getInvMass() == 0) return;
  const __m128 linear = _mm_mul_ps(impulse, load(body.getLinearFactor()));
  btVector3& v = const_cast<btVector3&>(body.getLinearVelocity());
  btVector3& w = const_cast<btVector3&>(body.getAngularVelocity());
  const __m128 v0 = load(v), w0 = load(w);
  store(v, _mm_add_ps(v0, _mm_mul_ps(linear, _mm_set1_ps(body.getInvMass()))), v0);
  const __m128 turn = inertiaTimes(inertiaColumns, cross(fromBody, linear));
  store(w, _mm_add_ps(w0, _mm_mul_ps(turn, load(body.getAngularFactor()))), w0);
}
#endif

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
  if (std::find(wheels_.begin(), wheels_.end(), &w) != wheels_.end()) return;
  wheels_.push_back(&w);
  headings_.emplace_back();
}

void WheelSolver::remove(WheelCollider& w) {
  auto it = std::find(wheels_.begin(), wheels_.end(), &w);
  if (it == wheels_.end()) return;
  headings_.erase(headings_.begin() + (it - wheels_.begin()));
  wheels_.erase(it);
}

Vec3 WheelSolver::steeredForward(std::size_t i) {
  // Keyed by the angle's bits, not its value: -0 and 0 turn by differently signed zeros.
  const float steer = wheels_[i]->steerAngle;
  Heading& h = headings_[i];
  if (!h.known || std::memcmp(&h.steer, &steer, sizeof steer) != 0) {
    // math::angleAxis without normalizing the axis, which is a unit one already.
    h.local = glm::angleAxis(steer * math::kDeg2Rad, math::kUp) * math::kForward;
    h.steer = steer;
    h.known = true;
  }
  return h.local;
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
    if (contacts_[i].touching && drives(contacts_[i].body)) prepareTyre(*wheels_[i], steeredForward(i), contacts_[i], dt);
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

void WheelSolver::prepareTyre(WheelCollider& w, Vec3 steered, Contact& c, float h) {
  // The heading is the body's forward turned by the steer angle, laid on the ground.
  btRigidBody& body = *c.body->body;
  const Vec3 n = c.ray.normal;
  Quat rot = c.body->rb->transform().rotation();
  Vec3 heading = rot * steered;
  Vec3 fw = math::normalized(heading - n * glm::dot(heading, n));
  if (glm::length(fw) == 0) return;  // the wheel faces straight into the ground
  c.gripping = true;
  c.ground = movingGround(c.ray);
  c.forward = toBt(fw);
  c.side = toBt(math::normalized(glm::cross(n, fw)));
  c.at = toBt(c.ray.point) + toBt(c.up) * w.forceAppPointDistance;
  c.fromBody = c.at - body.getCenterOfMassPosition();
  c.fromGround = c.ground ? c.at - c.ground->getCenterOfMassPosition() : btVector3(0, 0, 0);
  c.invInertiaColumns = body.getInvInertiaTensorWorld().transpose();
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
#if defined(__SSE2__)
  if (!c.ground) {
    gripOnFixedGround(c);
    return;
  }
#endif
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

#if defined(__SSE2__)
void WheelSolver::gripOnFixedGround(Contact& c) {
  // gripOnce's round on the ground that does not move, in lanes. The body was woken when
  // its tyre was prepared this step.
  btRigidBody& body = *c.body->body;
  const __m128 forward = load(c.forward), side = load(c.side), fromBody = load(c.fromBody);
  const __m128 v = _mm_add_ps(load(body.getLinearVelocity()), cross(load(body.getAngularVelocity()), fromBody));
  c.wantBrake = -dot(v, forward) * c.forwardMass;
  float braked = std::clamp(c.braked + c.wantBrake, c.brakeLo, c.brakeHi);
  c.wantSide = -dot(v, side) * c.sideMass;
  float gripped = std::clamp(c.gripped + c.wantSide, -c.sideMax, c.sideMax);
  const __m128 impulse = _mm_add_ps(_mm_mul_ps(forward, _mm_set1_ps(braked - c.braked)),
                                    _mm_mul_ps(side, _mm_set1_ps(gripped - c.gripped)));
  applyImpulse(body, c.invInertiaColumns, impulse, fromBody);
  c.wantBrake += c.braked;
  c.wantSide += c.gripped;
  c.braked = braked;
  c.gripped = gripped;
}
#endif

void WheelSolver::finishTyre(WheelCollider& w, const Contact& c) {
  // What motor and brakes asked of the tyre (the brake no more than its torque gives).
  float forwardWanted = c.wantDrive + std::clamp(c.wantBrake, -c.brakeMax, c.brakeMax);
  w.hit_.forwardSlip = slipRatio(forwardWanted, c.forwardMax);
  w.hit_.sidewaysSlip = slipRatio(c.wantSide, c.sideMax);
  btVector3 v = relativeVelocity(*c.body->body, c.ground, c.at);
  w.rpm_ = v.dot(c.forward) / (2 * math::kPi * std::max(w.radius, 1e-3f)) * 60.0f;
}

}  // namespace engine
