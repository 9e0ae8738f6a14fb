#pragma once
// The drive of the vehicle controller: wheel torques, brakes and steering angles from
// the driving inputs, the top-speed cut, and the small body forces that make four
// wheels on water feel like a powerboat (down force, roll stiffness, yaw help, a
// looser tail for drifting). Not a behaviour: the controller owns one.
#include "engine/math/Math.h"
#include "vehicle/VehicleInput.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace zelkar {

class VantorCarController;

class VehicleDrive {
 public:
  /// One physics step: sets the four wheels' torques and angles from the inputs that
  /// count this step (zero while the vehicle refuses control) and adds body forces.
  void step(VantorCarController& car, engine::Rigidbody& body, const DriveInputs& in, float dt);

  /// Drive torque share (0..1) at a forward speed, for a top speed (both km/h): full
  /// up to near the top, fading to none at it.
  static float torqueShare(float speedKmh, float topKmh);
  /// Front wheel lock (degrees) at a speed, easing from the rest lock to the fast lock.
  static float steerLock(float speedKmh, float topKmh, float restLock, float fastLock);

 private:
  void applyWheels(VantorCarController& car, float motor, float brake, float rearBrake, float steer);
  void addBodyForces(VantorCarController& car, engine::Rigidbody& body, const DriveInputs& in);

  float baseRearGrip_ = -1;  // the template's rear sideways stiffness, read on the first step
};

}  // namespace zelkar
