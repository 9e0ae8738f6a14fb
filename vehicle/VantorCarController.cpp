/*
 * Runs one boat from driver inputs to motion: the input fields are filled by the player's controls
 * or by a driver behaviour, then a clamped copy goes through the gear logic and on to the drive
 * step. That chain runs in the physics step, while the frame update handles the speed display and
 * key clicks. The gear state is kept in public fields that a driver may also write, so it is
 * checked again before use. Wheels, controls and the body are looked up at creation, and code that
 * uses the body allows for it being absent.
 */
#include "vehicle/VantorCarController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace zelkar {

bool VantorCarController::forwardWake = false;
// Static, so the two steering settings outlive a boat and its scene; awake() resets forwardWake
// but leaves these alone. start() reads them to choose which controls to show, fixedUpdate() reads
// them again for how to steer.
bool VantorCarController::steeringWheelMode = false;
bool VantorCarController::tiltSteering = false;

namespace {
// Below this forward speed (km/h) a held brake becomes the reverse gear, and a held gas
// pedal in reverse puts the boat back into forward.
constexpr float kShiftSpeed = 1.5f;
// The speed the shared wake flag asks for (km/h, strictly above).
constexpr float kWakeSpeed = 20;

// Same order as the slots array in findWheels(), which pairs the two by index.
const char* const kWheelPaths[4] = {"Wheels/FrontLeft", "Wheels/FrontRight", "Wheels/RearLeft",
                                    "Wheels/RearRight"};
// cameraIndex_ indexes this list, and ChangeCamera() counts on its length of 3.
const char* const kCameraPaths[3] = {"Cameras/PlayerCam", "Cameras/FarCam", "Cameras/SideCam"};
}  // namespace

float VantorCarController::speedKmh() const {
  // Full length of the velocity, so sideways and vertical motion count too: 10 m/s in any
  // direction reads 36 km/h.
  const engine::Rigidbody* rb = body_.get();
  return rb ? engine::math::length(rb->velocity()) * 3.6f : 0.0f;
}

float VantorCarController::forwardSpeedKmh() const {
  const engine::Rigidbody* rb = body_.get();
  if (!rb) return 0;
  // Projection on the nose direction: moving at 10 m/s but 60 degrees off the nose gives 5 m/s, or
  // 18 km/h, where speedKmh() says 36. The gear logic needs this signed value.
  return engine::math::dot(rb->velocity(), transform().forward()) * 3.6f;
}

bool VantorCarController::anyWheelGrounded() const {
  for (const auto* w : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel})
    if (w->get() && w->get()->isGrounded()) return true;
  return false;
}

void VantorCarController::awake() {
  // A new race starts with the wake hidden until some vehicle actually goes fast.
  forwardWake = false;
  body_ = object().getComponent<engine::Rigidbody>();
  if (!body_) spdlog::debug("VantorCarController on '{}' has no Rigidbody", object().path());
  findWheels();
  input_.findControls(scene());
  if (direction != -1) direction = 1;
  // Starting equal to direction keeps a boat created in reverse from going through a gear change
  // on its first step.
  lastDirection_ = direction;
}

void VantorCarController::start() {
  if (engine::Rigidbody* rb = body_.get()) rb->setCenterOfMass(centerOfMass);
  if (!aiControlled) {
    input_.showSteeringControls(steeringWheelMode, tiltSteering);
    // The player's boat answers the canvas' camera button with its own cameras, unless
    // the scene already binds the button to it.
    static const engine::OpName kChangeCamera{"ChangeCamera"};
    // With both a scene binding and this listener, one click would step the camera twice, from 0
    // to 2, and skip the far one.
    engine::Button* b = input_.cameraButton();
    if (b && !b->bound("VantorCarController", kChangeCamera)) {
      // The click comes long after start(), so the listener holds a handle and tests it, and
      // checks aiControlled anew because that flag can change during a race.
      engine::Handle<VantorCarController> self(this);
      b->addListener([self] {
        if (VantorCarController* c = self.get(); c && !c->aiControlled) c->ChangeCamera();
      });
    }
  }
}

void VantorCarController::findWheels() {
  engine::Handle<engine::WheelCollider>* slots[4] = {&frontLeftWheel, &frontRightWheel,
                                                     &rearLeftWheel, &rearRightWheel};
  for (int i = 0; i < 4; ++i) {
    // A wheel already assigned from content wins over the lookup by path.
    if (*slots[i]) continue;
    if (engine::Object* o = object().find(kWheelPaths[i]))
      *slots[i] = o->getComponent<engine::WheelCollider>();
  }
}

void VantorCarController::update() {
  // The dashboard follows the player's boat also while the autopilot drives it.
  if (!aiControlled || object().compareTag("Player")) input_.showSpeed(speedKmh());
  if (aiControlled) return;
  input_.clickButtonsForKeys(engine().input());
}

void VantorCarController::fixedUpdate() {
  const float dt = time().deltaTime;
  // Seeded with the last step's values, so the pedals ramp on from where they were: at a pedalRise
  // of 3.5 per second, 0 to full takes about 0.29 s.
  DriveInputs io{throttleInput, brakeInput, handbrakeInput, steerInput};
  if (!aiControlled) {
    // The player's controls count only once the race lets this vehicle go; otherwise the
    // pedals fall back as if released.
    InputFeel feel{pedalRise, pedalFall, steerRise, steerFall};
    if (canControl && raceStart)
      input_.follow(engine().input(), steeringWheelMode, tiltSteering, feel, dt, io);
    else
      VehicleInput::release(feel, dt, io);
    throttleInput = io.throttle;
    brakeInput = io.brake;
    handbrakeInput = io.handbrake;
    steerInput = io.steer;
  }
  applyControls(dt);
  updateForwardWake();
}

void VantorCarController::applyControls(float dt) {
  DriveInputs applied;
  // This gate holds for driver behaviours as well, whereas raceStart is tested only for the
  // player's controls. Clamping works on a copy: a throttleInput of 1.4 drives as 1 but the field
  // still reads 1.4.
  if (canControl) {
    applied.throttle = std::clamp(throttleInput, 0.0f, 1.0f);
    applied.brake = std::clamp(brakeInput, 0.0f, 1.0f);
    applied.handbrake = std::clamp(handbrakeInput, 0.0f, 1.0f);
    applied.steer = std::clamp(steerInput, -1.0f, 1.0f);
  }
  // Must come before the drive step, which then sees the direction and changingGear of this step.
  updateGear(applied, dt);
  if (engine::Rigidbody* rb = body_.get()) drive_.step(*this, *rb, applied, dt);
}

void VantorCarController::updateGear(const DriveInputs& in, float dt) {
  if (direction != -1) direction = 1;  // a driver may write anything; two gears exist
  const float fwd = forwardSpeedKmh();
  // The throttle limits, below 0.05 here and above 0.1 for the way back, cannot both hold, so the
  // gear does not flip to and fro with both pedals down; gas wins. Braking at 5 km/h stays in
  // forward, at 1.4 it shifts to reverse.
  if (direction == 1 && in.brake > 0.1f && in.throttle < 0.05f && fwd < kShiftSpeed)
    direction = -1;
  else if (direction == -1 && in.throttle > 0.1f && fwd > -kShiftSpeed)
    direction = 1;

  // Comparing with the last seen value also catches a direction written by an opponent driver, not
  // just the shifts above. A new flip during a change restarts the timer.
  if (direction != lastDirection_) {
    lastDirection_ = direction;
    changingGear = true;
    gearTimer_ = gearChangeTime;
  } else if (changingGear) {
    // The step that notices the flip does not count down. With 0.25 s and steps of 0.02 s, 0.01 s
    // is left after twelve more steps and the thirteenth clears the flag.
    gearTimer_ -= dt;
    if (gearTimer_ <= 0) changingGear = false;
  }
}

void VantorCarController::updateForwardWake() {
  forwardWake = direction == 1 && speedKmh() > kWakeSpeed;
}

// Opponents' hits go through here too; onCollision() itself keeps the vibration to the player's
// boat.
void VantorCarController::onCollisionEnter(const engine::Collision& c) { crash_.onCollision(*this, c); }

void VantorCarController::ChangeCamera() {
  cameraIndex_ = (cameraIndex_ + 1) % 3;
  // Sets the state of all three cameras, so a wrong starting state is corrected by the first call.
  // A missing camera is skipped but still takes its turn in the cycle.
  for (int i = 0; i < 3; ++i)
    if (engine::Object* cam = object().find(kCameraPaths[i])) cam->setActive(i == cameraIndex_);
}

void VantorCarController::reflect(engine::TypeBuilder<VantorCarController>& t) {
  using C = VantorCarController;
  // These strings are the names content refers to, so renaming one breaks the data that uses it.
  // The "ChangeCamera" op must also match the name start() looks for on the camera button.
  t.field("canControl", &C::canControl)
      .field("raceStart", &C::raceStart)
      .field("aiControlled", &C::aiControlled)
      .field("throttleInput", &C::throttleInput)
      .field("brakeInput", &C::brakeInput)
      .field("handbrakeInput", &C::handbrakeInput)
      .field("steerInput", &C::steerInput)
      .field("maxSpeed", &C::maxSpeed)
      .field("maxReverseSpeed", &C::maxReverseSpeed)
      .field("engineTorque", &C::engineTorque)
      .field("reverseTorqueFactor", &C::reverseTorqueFactor)
      .field("direction", &C::direction)
      .field("changingGear", &C::changingGear)
      .field("gearChangeTime", &C::gearChangeTime)
      .field("brakeTorque", &C::brakeTorque)
      .field("handbrakeTorque", &C::handbrakeTorque)
      .field("coastBrakeTorque", &C::coastBrakeTorque)
      .field("steerAngle", &C::steerAngle)
      .field("highSpeedSteerAngle", &C::highSpeedSteerAngle)
      .field("handbrakeGrip", &C::handbrakeGrip)
      .field("carveGrip", &C::carveGrip)
      .field("maxTurnRate", &C::maxTurnRate)
      .field("turnGrip", &C::turnGrip)
      .field("downforce", &C::downforce)
      .field("antiRoll", &C::antiRoll)
      .field("centerOfMass", &C::centerOfMass)
      .field("pedalRise", &C::pedalRise)
      .field("pedalFall", &C::pedalFall)
      .field("steerRise", &C::steerRise)
      .field("steerFall", &C::steerFall)
      .field("frontLeftWheel", &C::frontLeftWheel)
      .field("frontRightWheel", &C::frontRightWheel)
      .field("rearLeftWheel", &C::rearLeftWheel)
      .field("rearRightWheel", &C::rearRightWheel)
      .field("minimumImpact", &C::minimumImpact)
      .field("crashClip", &C::crashClip)
      .field("crashVolume", &C::crashVolume)
      .field("crashSource", &C::crashSource)
      .classField("forwardWake", &C::forwardWake)
      .classField("steeringWheelMode", &C::steeringWheelMode)
      .classField("tiltSteering", &C::tiltSteering)
      .op("ChangeCamera", &C::ChangeCamera);
}

}  // namespace zelkar
