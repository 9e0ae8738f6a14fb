#pragma once
// engine/physics internals: the wheels of the world. Each step, before Bullet steps,
// every wheel casts its suspension ray; then the suspensions push (all computed from the
// same state, so that the order of the wheels does not tilt a body at rest), the tyres
// drive, and their grip (brakes and sideways friction) is solved over a few rounds so
// that no wheel's place in the list steers the body (the model is described at
// WheelCollider in Physics.h).
#include "engine/physics/BulletWorld.h"

#include <vector>

namespace engine {

class WheelSolver {
 public:
  explicit WheelSolver(BulletWorld& world) : world_(world) {}

  void add(WheelCollider& w);
  void remove(WheelCollider& w);
  /// One step of every wheel, in the order the wheels were enabled.
  void step(float dt);

 private:
  struct Contact {
    BodyRecord* body = nullptr;
    bool touching = false;
    RayResult ray;
    Vec3 up{0, 1, 0};
    float length = 0;
    float load = 0;  // suspension impulse this step
    // The tyre, for the grip iterations.
    btRigidBody* ground = nullptr;
    btVector3 forward{0, 0, 0}, side{0, 0, 0}, at{0, 0, 0};
    // `at` from the centres of mass, which the solve leaves in place
    btVector3 fromBody{0, 0, 0}, fromGround{0, 0, 0};
    // The body's inverse inertia, transposed (impulses leave it as it is)
    btMatrix3x3 invInertiaColumns = btMatrix3x3::getIdentity();
    float forwardMass = 0, sideMass = 0;
    float brakeMax = 0, brakeLo = 0, brakeHi = 0, sideMax = 0, forwardMax = 0;
    float wantDrive = 0;
    float drive = 0, braked = 0, gripped = 0;  // impulses given
    float wantBrake = 0, wantSide = 0;         // impulses asked for in the last round
    bool gripping = false;
  };

  void cast(WheelCollider& w, Contact& c);
  float suspension(const WheelCollider& w, const Contact& c, float dt) const;
  // The wheel's forward turned by its steer angle, in its body's frame.
  Vec3 steeredForward(std::size_t i);
  void prepareTyre(WheelCollider& w, Vec3 steered, Contact& c, float dt);
  void gripOnce(Contact& c);
  void gripOnFixedGround(Contact& c);
  void finishTyre(WheelCollider& w, const Contact& c);

  BulletWorld& world_;
  std::vector<WheelCollider*> wheels_;
  std::vector<Contact> contacts_;  // per wheel, this step
  // Per wheel: the last steered forward, kept while the angle stands (rear wheels never
  // steer, and a front wheel holds its angle between inputs).
  struct Heading {
    float steer = 0;
    bool known = false;
    Vec3 local{0, 0, 1};
  };
  std::vector<Heading> headings_;
};

}  // namespace engine
