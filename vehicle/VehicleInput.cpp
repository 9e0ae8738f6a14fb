/*
 * Merges on-screen controls, keys and a stick into targets, then moves the driving inputs toward
 * those targets a little each step. findControls fills the handles first; until then, or when a
 * control is absent, its handle is empty and the methods pass over it. follow and release both
 * work on the caller's DriveInputs through ramp, so control can be taken away and given back
 * without a jump in the pedals. The object itself remembers only the handles and the last speed
 * shown.
 */
#include "vehicle/VehicleInput.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zelkar {

namespace {
using engine::Action;

// Moves an input toward its target: up at `rise`, down at `fall` per second.
float ramp(float value, float target, float rise, float fall, float dt) {
  // The min and max stop the value exactly on its target. With rise 3.5, fall 6 and dt 0.02, a
  // pedal gains 0.07 a step when pressed and loses 0.12 when let go.
  if (target > value) return std::min(target, value + rise * dt);
  return std::max(target, value - fall * dt);
}

template <class T>
engine::Handle<T> componentAt(engine::Scene& scene, const char* path) {
  engine::Object* o = scene.find(path);
  return o ? engine::Handle<T>(o->getComponent<T>()) : engine::Handle<T>();
}

bool pressing(const engine::Handle<engine::PedalButton>& p) {
  const engine::PedalButton* b = p.get();
  return b && b->pressing;
}
}  // namespace

void VehicleInput::findControls(engine::Scene& scene) {
  gas_ = componentAt<engine::PedalButton>(scene, "VantorCanvas/Controller Buttons/Gas");
  brake_ = componentAt<engine::PedalButton>(scene, "VantorCanvas/Controller Buttons/Brake");
  handbrake_ = componentAt<engine::PedalButton>(scene, "VantorCanvas/Controller Buttons/Handbrake");
  left_ = componentAt<engine::PedalButton>(scene, "VantorCanvas/Controller Buttons/Left");
  right_ = componentAt<engine::PedalButton>(scene, "VantorCanvas/Controller Buttons/Right");
  leftObj_ = scene.find("VantorCanvas/Controller Buttons/Left");
  rightObj_ = scene.find("VantorCanvas/Controller Buttons/Right");
  wheelObj_ = scene.find("VantorCanvas/SteeringWheelPanel/Wheel");
  wheel_ = componentAt<SteeringWheel>(scene, "VantorCanvas/SteeringWheelPanel/Wheel");
  speedText_ = componentAt<engine::Text>(scene, "VantorCanvas/Dashboard/Speed");
  cameraButton_ = componentAt<engine::Button>(scene, "VantorCanvas/Controller Buttons/Change Camera Button");
  nitroButton_ = componentAt<engine::Button>(scene, "VantorCanvas/Controller Buttons/NOSBoat/NOSimage");
}

engine::Button* VehicleInput::cameraButton() const { return cameraButton_.get(); }

void VehicleInput::showSteeringControls(bool wheelMode, bool tilt) const {
  // Tilt wins when both settings are on, the same order aim uses, so the controls on screen match
  // the ones that steer.
  const bool buttons = !wheelMode && !tilt;
  if (engine::Object* o = leftObj_.get()) o->setActive(buttons);
  if (engine::Object* o = rightObj_.get()) o->setActive(buttons);
  if (engine::Object* o = wheelObj_.get()) o->setActive(wheelMode && !tilt);
}

float VehicleInput::gasTarget(const engine::Input& in) const {
  return pressing(gas_) || in.held(Action::Gas) ? 1.0f : 0.0f;
}

float VehicleInput::brakeTarget(const engine::Input& in) const {
  return pressing(brake_) || in.held(Action::Brake) ? 1.0f : 0.0f;
}

float VehicleInput::handbrakeTarget(const engine::Input& in) const {
  return pressing(handbrake_) || in.held(Action::Handbrake) ? 1.0f : 0.0f;
}

// Picks one source by priority: tilt, on-screen wheel, keys and buttons, then stick. The analog
// flag tells follow whether to copy the value or ease toward it.
VehicleInput::SteerAim VehicleInput::aim(const engine::Input& in, bool wheelMode, bool tilt) const {
  if (tilt) return {std::clamp(in.steerAxis, -1.0f, 1.0f), true};
  if (wheelMode) {
    const SteeringWheel* w = wheel_.get();
    // A released wheel keeps steering until its value is back at 0; only then do keys and the
    // stick get a turn. A wheel held at the centre still counts, and asks for straight ahead.
    if (w && (w->held() || w->value() != 0)) return {std::clamp(w->value(), -1.0f, 1.0f), true};
  }
  // Left and right together cancel to 0, which lets the stick below decide.
  float digital = ((pressing(right_) || in.held(Action::SteerRight)) ? 1.0f : 0.0f) -
                  ((pressing(left_) || in.held(Action::SteerLeft)) ? 1.0f : 0.0f);
  if (digital != 0) return {digital, false};
  // A controller stick.
  if (in.steerAxis != 0) return {std::clamp(in.steerAxis, -1.0f, 1.0f), true};
  return {0, false};
}

float VehicleInput::steerTarget(const engine::Input& in, bool wheelMode, bool tilt) const {
  return aim(in, wheelMode, tilt).value;
}

void VehicleInput::follow(const engine::Input& in, bool wheelMode, bool tilt, const InputFeel& feel,
                          float dt, DriveInputs& io) const {
  io.throttle = ramp(io.throttle, gasTarget(in), feel.pedalRise, feel.pedalFall, dt);
  io.brake = ramp(io.brake, brakeTarget(in), feel.pedalRise, feel.pedalFall, dt);
  io.handbrake = ramp(io.handbrake, handbrakeTarget(in), feel.pedalRise, feel.pedalFall, dt);

  // A wheel, a stick or a tilted phone is already smooth: the hand is the steering. Keys
  // and buttons are all-or-nothing, so the steering eases toward them, and swings back
  // through the middle quickly when the other side is pressed.
  SteerAim a = aim(in, wheelMode, tilt);
  if (a.analog) {
    io.steer = a.value;
  } else {
    // Opposite signs give a negative product. From 0.5 toward -1 at dt 0.02, the default steerFall
    // of 6 takes off 0.12 a step until the middle is passed, then steerRise of 3.5 adds 0.07 a
    // step on the other side.
    bool crossing = io.steer * a.value < 0;
    float rate = (a.value == 0 || crossing) ? feel.steerFall : feel.steerRise;
    // The same rate goes in for both directions because steering left lowers the number even while
    // it moves away from the centre.
    io.steer = ramp(io.steer, a.value, rate, rate, dt);
  }
}

// Steering returns at steerFall from either side, just as follow does when no key is held.
void VehicleInput::release(const InputFeel& feel, float dt, DriveInputs& io) {
  io.throttle = ramp(io.throttle, 0, feel.pedalRise, feel.pedalFall, dt);
  io.brake = ramp(io.brake, 0, feel.pedalRise, feel.pedalFall, dt);
  io.handbrake = ramp(io.handbrake, 0, feel.pedalRise, feel.pedalFall, dt);
  io.steer = ramp(io.steer, 0, feel.steerFall, feel.steerFall, dt);
}

void VehicleInput::clickButtonsForKeys(const engine::Input& in) const {
  if (in.pressedThisFrame(Action::Camera))
    if (engine::Button* b = cameraButton_.get(); b && b->canClick()) b->click();
  if (in.pressedThisFrame(Action::Nitro))
    if (engine::Button* b = nitroButton_.get(); b && b->canClick()) b->click();
}

void VehicleInput::showSpeed(float kmh) const {
  engine::Text* t = speedText_.get();
  if (!t) return;
  int shown = static_cast<int>(kmh);
  // Rewrites the text only when the whole number changes: 57.2 and 57.9 both show 57. The starting
  // value of -1 lets a first reading of 0 through.
  if (shown == shownSpeed_) return;
  shownSpeed_ = shown;
  t->text = std::to_string(shown);
}

}  // namespace zelkar
