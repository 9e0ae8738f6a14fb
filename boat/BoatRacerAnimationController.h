#pragma once
// The rider figure on the player's boat. The class-wide `counter` asks for a pose
// (0 idle, 1 forward, 2 left, 3 right, 4 brake); every physics step writes it into the
// rider's animation parameter "AnimCounter", moves the figure to the pose's marker and,
// for any pose but idle, asks for Idle_Play 2.5 s later. Those requests pile up (one per
// step) and are never merged, so a pose falls back to idle 2.5 s after it began, and a
// new pose asked for while older requests are pending lasts only until the next one.
//
// The gas and brake pedals reach the forward and brake poses through click handlers
// (added 4 s after the start), so the pose changes when the pedal is let go.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class BoatRacerAnimationController : public engine::Behaviour {
 public:
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::Object> RaceBtn;
  engine::Handle<engine::Object> BrakeBtn;
  /// Requested pose, shared by every rider of the scene (and kept across scenes).
  static int counter;
  engine::Handle<engine::Object> costumeleftpos;
  engine::Handle<engine::Object> costumeRightpos;
  engine::Handle<engine::Object> costumeorigpos;
  engine::Handle<engine::Object> costume;

  void AccelerateForward_Play();
  void Brake_Play();
  void Left_Play();
  void Right_Play();
  void Idle_Play();
  /// Hooks the gas and brake pedals' clicks (4 s after the start).
  void ClickAssigning();

  void start() override;
  void fixedUpdate() override;

  static void reflect(engine::TypeBuilder<BoatRacerAnimationController>& t);

 private:
  void setPose(int value);
  void moveRiderTo(const engine::Handle<engine::Object>& marker);
  void onClickSetCounter(engine::Handle<engine::Object>& slot, const char* path, int pose);

  int poseParam_ = -1;  // "AnimCounter" on anim, looked up once
};

}  // namespace zelkar
