/*
 * Poses the rider from one shared request: the pedal clicks and the _Play methods only write
 * counter, and fixedUpdate reads it to set the animator and, for some poses, move the figure. The
 * delayed Idle_Play calls close the loop by writing idle back.
 */
#include "boat/BoatRacerAnimationController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"

namespace zelkar {

int BoatRacerAnimationController::counter = 0;

namespace {
const engine::OpName kIdle_Play{"Idle_Play"};
const engine::OpName kClickAssigning{"ClickAssigning"};

constexpr float kClickAssignDelay = 4.0f;
constexpr float kPoseSeconds = 2.5f;

enum Pose { kIdle = 0, kForward = 1, kLeft = 2, kRight = 3, kBrake = 4 };
}  // namespace

void BoatRacerAnimationController::start() {
  invoke(kClickAssigning, kClickAssignDelay);
  counter = kIdle;
  // Must come before the first setPose, which writes through this id.
  if (engine::Animator* a = anim.get()) poseParam_ = a->parameterId("AnimCounter");
  // counter is already idle, so this brake pose lasts only until the first fixedUpdate replaces
  // it.
  setPose(kBrake);
  // Records where the rider starts, so that the idle pose can bring it back there after a lean.
  if (engine::Object* marker = costumeorigpos.get())
    if (engine::Object* rider = costume.get()) marker->transform().setPosition(rider->transform().position());
}

void BoatRacerAnimationController::ClickAssigning() {
  onClickSetCounter(RaceBtn, "VantorCanvas/Controller Buttons/Gas", kForward);
  onClickSetCounter(BrakeBtn, "VantorCanvas/Controller Buttons/Brake", kBrake);
}

void BoatRacerAnimationController::onClickSetCounter(engine::Handle<engine::Object>& slot, const char* path,
                                                     int pose) {
  engine::Object* o = scene().find(path);
  // Overwrites whatever the slot held, with null too when the path finds nothing.
  slot = o;
  if (!o) return;
  // The handler captures the pose number alone and writes a static, so it doesn't depend on this
  // component staying alive.
  if (auto* b = o->getComponent<engine::Button>()) b->addListener([pose] { counter = pose; });
}

void BoatRacerAnimationController::fixedUpdate() {
  switch (counter) {
    case kIdle:
      setPose(kIdle);
      moveRiderTo(costumeorigpos);
      return;
    // These poses don't move the figure: after a left lean, forward leaves it at costumeleftpos
    // until idle returns it.
    case kForward:
    case kBrake:
      setPose(counter);
      break;
    case kLeft:
      setPose(kLeft);
      moveRiderTo(costumeleftpos);
      break;
    case kRight:
      setPose(kRight);
      moveRiderTo(costumeRightpos);
      break;
    // An unknown value keeps the last pose and queues no return to idle, so it stays until
    // something else writes counter.
    default:
      return;
  }
  // With left asked at 10 s, the first return to idle falls due near 12.5 s; a right asked at 12 s
  // is cut off then, after about half a second.
  invoke(kIdle_Play, kPoseSeconds);
}

void BoatRacerAnimationController::setPose(int value) {
  if (engine::Animator* a = anim.get()) a->setInteger(poseParam_, value);
}

void BoatRacerAnimationController::moveRiderTo(const engine::Handle<engine::Object>& marker) {
  engine::Object* m = marker.get();
  engine::Object* rider = costume.get();
  if (m && rider) rider->transform().setPosition(m->transform().position());
}

void BoatRacerAnimationController::AccelerateForward_Play() { counter = kForward; }
void BoatRacerAnimationController::Brake_Play() { counter = kBrake; }
void BoatRacerAnimationController::Left_Play() { counter = kLeft; }
void BoatRacerAnimationController::Right_Play() { counter = kRight; }
void BoatRacerAnimationController::Idle_Play() { counter = kIdle; }

void BoatRacerAnimationController::reflect(engine::TypeBuilder<BoatRacerAnimationController>& t) {
  using C = BoatRacerAnimationController;
  t.field("anim", &C::anim)
      .field("RaceBtn", &C::RaceBtn)
      .field("BrakeBtn", &C::BrakeBtn)
      .classField("counter", &C::counter)
      .field("costumeleftpos", &C::costumeleftpos)
      .field("costumeRightpos", &C::costumeRightpos)
      .field("costumeorigpos", &C::costumeorigpos)
      .field("costume", &C::costume)
      .op("AccelerateForward_Play", &C::AccelerateForward_Play)
      .op("Brake_Play", &C::Brake_Play)
      .op("Left_Play", &C::Left_Play)
      .op("Right_Play", &C::Right_Play)
      .op("Idle_Play", &C::Idle_Play)
      .op("ClickAssigning", &C::ClickAssigning);
}

}  // namespace zelkar
