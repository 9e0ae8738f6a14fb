#pragma once
// The vehicle controller of every boat, the player's and the opponents'. A driver (the
// player's on-screen pedals and keys, or an opponent driver behaviour when aiControlled
// is set) fills the plain input fields; this behaviour alone turns them into wheel
// torques, steering and brakes on the boat's four wheel colliders, which ride on the
// water surfaces (layer 10) like a car on a road.
//
// Boat templates (content/templates/PlayerVehicles/*.json, Opponents/*.json, generated
// by content/tools/make_boats.py) are built the same way; the child objects are named
// so that the boat behaviours can point at them from content:
//
//   <root>            Rigidbody, BoxCollider, AudioSource (crash sound), this controller.
//                     Player boats: tagged "Player" (its collider is the boat's only one);
//                     opponents: tagged "aiship", aiControlled set, canControl clear.
//   Body/Hull, Body/Cowl, Body/Engine/Hood     painted parts (paint 1 in the template)
//   Body/Fins/FinLeft, Body/Fins/FinRight      painted parts too (RocketBoat, OpponentShark)
//   Body/Sponsons/SponsonLeft, .../SponsonRight  painted parts too (RacerBoat, OpponentBlaze)
//   Body/Deck, Body/Stripe, Body/Windscreen, Body/Engine, Body/Engine/Leg   not painted
//   Body/Engine/Prop  the spinning part (propeller), turns about its local x axis
//   Rider             the rider figure: Rider/Torso, Rider/Head, Rider/Helmet (+ /Visor),
//                     Rider/ArmLeft, Rider/ArmRight, Rider/LegLeft, Rider/LegRight
//   RiderPosOrig, RiderPosLeft, RiderPosRight   rider position markers (empty objects)
//   Wheels/FrontLeft, Wheels/FrontRight, Wheels/RearLeft, Wheels/RearRight
//                     the four WheelColliders
//   Wheels/<wheel>/Tyre     tyre-look mesh (off at start)  = Tyres 0-3 in FL, FR, RL, RR order
//   Wheels/<wheel>/OnWater  on-water mesh (on at start)    = Tyres 4-7 in FL, FR, RL, RR order
//   Effects/SprayLeft, Effects/SprayRight     the two spray objects (inactive at start)
//   Effects/FastWake  the fast wake (inactive at start)
//   Effects/Ripples   the resting ripples (active)
//   Effects/Nos       player boats: nitro flames, tagged "nos", inactive at start
//   Effects/Splash    opponents: the water splash, inactive at start
//   Cameras/PlayerCam player boats: the chase camera (Camera + VehicleCamera), active
//   Cameras/FarCam    player boats: the far camera (Camera + VehicleCamera), inactive
//   Cameras/SideCam   player boats: the side camera, tagged "sidecam", inactive
//
// The driver's controls are found under "VantorCanvas" when the controller is created
// (a missing path simply does nothing):
//   "VantorCanvas/Controller Buttons/Gas", ".../Brake" (brake, and reverse once
//   stopped), ".../Handbrake", ".../Left", ".../Right"   PedalButtons (`pressing`)
//   "VantorCanvas/SteeringWheelPanel/Wheel"   SteeringWheel (steeringWheelMode)
//   "VantorCanvas/Dashboard/Speed"            Text: the speed in km/h
//   "VantorCanvas/Controller Buttons/Change Camera Button"   Button: the C key clicks it
//   "VantorCanvas/Controller Buttons/NOSBoat/NOSimage"       Button: the N key clicks it
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "vehicle/CrashResponse.h"
#include "vehicle/VehicleDrive.h"
#include "vehicle/VehicleInput.h"

#include <memory>

namespace engine {
class AudioSource;
struct AudioClip;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class VantorCarController : public engine::Behaviour {
 public:
  // ---- flags set by the race flows ----
  /// Clear: every driving input is ignored (the boat coasts to a stop).
  bool canControl = true;
  /// Clear: the driver's on-screen controls (and keys) are ignored; a driver behaviour's
  /// inputs still count.
  bool raceStart = true;
  /// Inputs come from a driver behaviour that writes the input fields every physics
  /// step, not from the on-screen controls.
  bool aiControlled = false;

  // ---- driving inputs (written by the driver) ----
  float throttleInput = 0;   // 0..1
  float brakeInput = 0;      // 0..1; drives the reverse gear while direction is -1
  float handbrakeInput = 0;  // 0..1
  float steerInput = 0;      // -1 (left) .. 1 (right)

  // ---- engine ----
  /// Top speed under power, km/h (race flows write 70, 80 or add to it).
  float maxSpeed = 90;
  /// Top speed in reverse, km/h.
  float maxReverseSpeed = 25;
  /// Drive torque shared by the driven wheels at full throttle (N m).
  float engineTorque = 1600;
  /// Share of engineTorque available in reverse.
  float reverseTorqueFactor = 0.55f;
  /// 1 forward, -1 reverse (an opponent driver may write it).
  int direction = 1;
  /// True for a moment after the direction changes; no drive torque meanwhile.
  bool changingGear = false;
  float gearChangeTime = 0.25f;

  // ---- brakes and steering ----
  float brakeTorque = 2500;      // per wheel at full brake
  float handbrakeTorque = 350;   // rear wheels at full hand-brake: a drag, not a lock
  float coastBrakeTorque = 60;   // water resistance felt through the wheels off throttle
  float steerAngle = 28;         // front wheel lock at rest, degrees
  float highSpeedSteerAngle = 5; // front wheel lock at maxSpeed, degrees
  /// Rear grip kept while the hand-brake is full (the boat slides out: drift).
  float handbrakeGrip = 0.6f;
  /// Rear grip kept in a full-speed turn (a little drift when carving).
  float carveGrip = 0.75f;
  /// Turn rate the steering asks for at full lock, degrees per second; the body is pulled
  /// toward it (turns are crisp, a slide never becomes a spin).
  float maxTurnRate = 70;
  /// Sideways acceleration (m/s^2) a full-lock turn may ask for; caps the turn rate at
  /// speed to what the water can hold.
  float turnGrip = 14;
  /// Down force per (m/s)^2, keeps the boat planted at speed.
  float downforce = 2.5f;
  /// Roll stiffness between left and right wheels (N per metre of compression difference).
  float antiRoll = 9000;
  /// Body centre of mass (local); low and a little forward.
  engine::Vec3 centerOfMass{0, -0.35f, 0.15f};

  // ---- pedal and steering feel (on-screen controls and keys) ----
  float pedalRise = 3.5f;    // input per second while held
  float pedalFall = 6;       // input per second after release
  float steerRise = 3.5f;
  float steerFall = 6;

  // ---- wheels ----
  engine::Handle<engine::WheelCollider> frontLeftWheel;
  engine::Handle<engine::WheelCollider> frontRightWheel;
  engine::Handle<engine::WheelCollider> rearLeftWheel;
  engine::Handle<engine::WheelCollider> rearRightWheel;

  // ---- crash response ----
  /// Relative speed (m/s) of a collision that counts as a crash.
  float minimumImpact = 6;
  std::shared_ptr<engine::AudioClip> crashClip;
  float crashVolume = 1;
  /// Plays the crash sound; the boat's own source when not set.
  engine::Handle<engine::AudioSource> crashSource;

  // ---- shared by every vehicle ----
  /// Set in each vehicle's physics step when it goes forward above 20 km/h, else
  /// cleared: holds the value of the vehicle that stepped last. Cleared on creation.
  static bool forwardWake;
  /// Settings of the menu's options: steer with the on-screen wheel / by tilting.
  static bool steeringWheelMode;
  static bool tiltSteering;

  /// Current speed in km/h (body speed x 3.6).
  float speedKmh() const;
  /// Speed along the boat's forward axis, km/h (negative going backward).
  float forwardSpeedKmh() const;
  /// Whether any of the four wheels touches a surface.
  bool anyWheelGrounded() const;
  engine::Rigidbody* body() const { return body_.get(); }

  // ---- operations ----
  /// Cycles the boat's own cameras (chase, far, side) when no camera rig does it.
  void ChangeCamera();

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const engine::Collision& c) override;

  static void reflect(engine::TypeBuilder<VantorCarController>& t);

 private:
  void findWheels();
  void applyControls(float dt);
  void updateGear(const DriveInputs& in, float dt);
  void updateForwardWake();

  engine::Handle<engine::Rigidbody> body_;
  VehicleInput input_;
  VehicleDrive drive_;
  CrashResponse crash_;
  int lastDirection_ = 1;
  float gearTimer_ = 0;
  int cameraIndex_ = 0;
};

}  // namespace zelkar
