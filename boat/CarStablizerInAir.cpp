/*
 * Splits the work between two clocks: fixedUpdate looks at the wheels and sets the body's
 * constraints, while update applies the landing drag as long as SmoothLandingBool is up. The two
 * delayed calls do nothing but raise a flag, which those methods read on their next run. Grounded
 * steps lower SmoothLandingBool again, whereas nothing in this code lowers StartBool.
 */
#include "boat/CarStablizerInAir.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Physics.h"

namespace zelkar {

namespace {
const engine::OpName kDelayCallBool{"DelayCallBool"};
const engine::OpName kDelaySmoothLandCall{"DelaySmoothLandCall"};

constexpr float kWakeDelay = 5.5f;
constexpr float kSoftLandingDelay = 2.0f;
constexpr float kWaterDrag = 0.05f;
constexpr float kSoftLandingDrag = 1.0f;
}  // namespace

void CarStablizerInAir::start() { invoke(kDelayCallBool, kWakeDelay); }

void CarStablizerInAir::DelayCallBool() { StartBool = true; }

void CarStablizerInAir::DelaySmoothLandCall() { SmoothLandingBool = true; }

bool CarStablizerInAir::anyWheelGrounded() const {
  // An empty wheel handle counts as a wheel in the air, so with no wheels set the boat is treated
  // as airborne.
  for (const auto* w : {&FrontLeftWheelObj, &FrontRightWheelObj, &RearLeftWheelObj, &RearRightWheelObj})
    if (const engine::WheelCollider* wc = w->get(); wc && wc->isGrounded()) return true;
  return false;
}

void CarStablizerInAir::fixedUpdate() {
  if (!StartBool) return;
  engine::Rigidbody* body = Player.get();
  if (anyWheelGrounded()) {
    if (body) {
      body->setConstraints(engine::kFreezeNone);
      body->setDrag(kWaterDrag);
    }
    // Lowered on every grounded step, not just at touchdown: requests queued in the air are not
    // cancelled on landing, so one may still raise the flag afterwards.
    SmoothLandingBool = false;
    return;
  }
  if (body) body->setConstraints(engine::kFreezeRotation);
  // Asked again on each airborne step, so the earliest request decides: airborne from t = 0, the
  // flag rises at about t = 2.
  invoke(kDelaySmoothLandCall, kSoftLandingDelay);
}

void CarStablizerInAir::update() {
  if (!SmoothLandingBool) return;
  if (engine::Rigidbody* body = Player.get()) body->setDrag(kSoftLandingDrag);
}

void CarStablizerInAir::reflect(engine::TypeBuilder<CarStablizerInAir>& t) {
  using C = CarStablizerInAir;
  t.field("FrontLeftWheelObj", &C::FrontLeftWheelObj)
      .field("FrontRightWheelObj", &C::FrontRightWheelObj)
      .field("RearLeftWheelObj", &C::RearLeftWheelObj)
      .field("RearRightWheelObj", &C::RearRightWheelObj)
      .field("StartBool", &C::StartBool)
      .field("Player", &C::Player)
      .field("SmoothLandingBool", &C::SmoothLandingBool)
      .op("DelayCallBool", &C::DelayCallBool)
      .op("DelaySmoothLandCall", &C::DelaySmoothLandCall);
}

}  // namespace zelkar
