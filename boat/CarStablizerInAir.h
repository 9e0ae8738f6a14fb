#pragma once
// Holds the boat's attitude while all four wheels are off the ground and softens long
// jumps: every airborne physics step freezes the body's rotation and asks for
// DelaySmoothLandCall 2 s later, which forces drag 1 every frame from then on; the first
// grounded step frees the rotation, puts the drag back to 0.05 and ends the soft landing.
// Inert for the first 5.5 s (the start grid drop is no jump).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Rigidbody;
class WheelCollider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class CarStablizerInAir : public engine::Behaviour {
 public:
  engine::Handle<engine::WheelCollider> FrontLeftWheelObj;
  engine::Handle<engine::WheelCollider> FrontRightWheelObj;
  engine::Handle<engine::WheelCollider> RearLeftWheelObj;
  engine::Handle<engine::WheelCollider> RearRightWheelObj;
  bool StartBool = false;
  engine::Handle<engine::Rigidbody> Player;
  bool SmoothLandingBool = false;

  /// Wakes the stabiliser (5.5 s after the start).
  void DelayCallBool();
  /// Starts the soft landing (2 s after an airborne step).
  void DelaySmoothLandCall();

  void start() override;
  void fixedUpdate() override;
  void update() override;

  static void reflect(engine::TypeBuilder<CarStablizerInAir>& t);

 private:
  bool anyWheelGrounded() const;
};

}  // namespace zelkar
