#pragma once
// The player boat's stunts. Leaving a ramp volume starts an air phase (a jump after
// "inAir", a barrel roll after "RightinAir" / "LeftinAir"; entering "inAirShort" starts a
// short hop): the body gets a higher drag and frozen rotation, an air sound plays, and
// this behaviour steers the boat's rotation itself, levelling the nose or rolling at
// 100 degrees per second. Every physics step of a phase asks for its end 2.5 s later;
// those requests are never merged, so the end effects repeat for another 2.5 s after the
// first one ends the phase (after a roll this is what turns the boat back upright).
// While a phase runs, and until 2 s after its end, WaterParticleDisableBool hides the wake.
//
// Also: heading volumes ("playerdirectionRight") turn the boat to face along them, and
// crates ("crate") burst with a spark effect and, when allowed, a vibration.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <memory>

namespace engine {
class Rigidbody;
struct AudioClip;
struct Template;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class PLayerCol : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> Metal_effectTemplate;
  std::shared_ptr<engine::AudioClip> AirSound1;
  std::shared_ptr<engine::AudioClip> AirSound2;
  int RndSoundPlay = 0;
  engine::Handle<engine::Rigidbody> Player;
  bool InAirBool = false;
  engine::Handle<engine::Object> PlayerObj;
  bool RightBool = false;
  bool LeftBool = false;
  bool InAirShortBool = false;
  /// True while the wake must stay hidden (read by the wake switcher).
  bool WaterParticleDisableBool = false;

  // Phase ends, scheduled by name 2.5 s after every physics step of a phase.
  void DelayBoolFalses();
  void DelayInAirShortBoolFalses();
  void DelayRightBoolFalses();
  void DelayLeftBoolFalses();
  /// Lets the wake show again (scheduled 2 s after each phase end).
  void DelayWaterParticleActive();

  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& c) override;

  static void reflect(engine::TypeBuilder<PLayerCol>& t);

 private:
  void startPhase(bool& flag, float drag);
  void playAirSound();
  /// Slerps the boat's rotation toward Euler(0, yaw, roll) by 2 x dt.
  void levelToward(float roll, float dt);
  float playerYaw() const;
  float playerRoll() const;
  void endPhase(bool& flag);
  void smashCrate(const engine::Collision& c);
};

}  // namespace zelkar
