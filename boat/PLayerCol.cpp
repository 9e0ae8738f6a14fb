/*
 * Turns trigger contacts into air phases, each carried by its own bool. startPhase prepares the
 * body and raises the bool, fixedUpdate steers while it is up and queues the matching end call,
 * and that call goes through endPhase, which restores drag and constraints. Those two settings and
 * WaterParticleDisableBool are shared by the four phases, so whichever phase starts or ends last
 * decides them. Crate collisions take a separate path that touches none of this state.
 */
#include "boat/PLayerCol.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Storage.h"
#include "state/Keys.h"

#include <spdlog/spdlog.h>

namespace zelkar {

namespace {
const engine::OpName kDelayBoolFalses{"DelayBoolFalses"};
const engine::OpName kDelayInAirShortBoolFalses{"DelayInAirShortBoolFalses"};
const engine::OpName kDelayRightBoolFalses{"DelayRightBoolFalses"};
const engine::OpName kDelayLeftBoolFalses{"DelayLeftBoolFalses"};
const engine::OpName kDelayWaterParticleActive{"DelayWaterParticleActive"};

constexpr float kWaterDrag = 0.05f;
constexpr float kJumpDrag = 0.5f;   // jump and short hop
constexpr float kRollDrag = 0.4f;   // both barrel rolls
constexpr float kRollRate = 100.0f; // degrees per second of game time
constexpr float kPhaseSeconds = 2.5f;
constexpr float kWakeBackSeconds = 2.0f;
constexpr float kLevelRate = 2.0f;  // slerp factor per second
constexpr float kSparkSeconds = 0.45f;
}  // namespace

// ---- starting a phase -------------------------------------------------------------------

void PLayerCol::onTriggerEnter(engine::Collider& other) {
  engine::Object& o = other.object();
  if (o.compareTag("inAirShort")) {
    startPhase(InAirShortBool, kJumpDrag);
  } else if (o.compareTag("playerdirectionRight")) {
    // Copies the volume's whole world rotation, pitch and roll included, in one go with no easing.
    transform().setRotation(o.transform().rotation());
  }
}

void PLayerCol::onTriggerExit(engine::Collider& other) {
  // Entering "inAir" is the jump boost's business; the jump itself starts on leaving.
  engine::Object& o = other.object();
  if (o.compareTag("inAir"))
    startPhase(InAirBool, kJumpDrag);
  else if (o.compareTag("RightinAir"))
    startPhase(RightBool, kRollDrag);
  else if (o.compareTag("LeftinAir"))
    startPhase(LeftBool, kRollDrag);
}

// Takes the phase's bool by reference, so one routine serves all four phases. Without a body the
// phase still starts: the flag rises, the wake hides and the sound plays.
void PLayerCol::startPhase(bool& flag, float drag) {
  engine::Rigidbody* body = Player.get();
  if (body) body->setDrag(drag);
  WaterParticleDisableBool = true;
  if (body) body->setConstraints(engine::kFreezeRotation);
  flag = true;
  // Compares addresses, not values: it asks which member was passed in, so only the short hop
  // logs.
  if (&flag == &InAirShortBool) spdlog::debug("I am called");
  playAirSound();
}

void PLayerCol::playAirSound() {
  RndSoundPlay = engine().random().range(0, 2);
  auto* source = object().getComponent<engine::AudioSource>();
  // Any draw other than 0 selects AirSound2. A missing source or clip only means silence.
  const auto& clip = RndSoundPlay == 0 ? AirSound1 : AirSound2;
  if (source && clip) source->playOneShot(clip, 1.0f);
}

// ---- during a phase ---------------------------------------------------------------------

void PLayerCol::fixedUpdate() {
  // The four phases are independent and may overlap; a jump levels before a roll turns.
  const float dt = time().deltaTime;
  if (InAirBool) {
    // Passing the current roll back in as the target keeps the roll as it is, so the levelling
    // acts on the pitch.
    levelToward(playerRoll(), dt);
    invoke(kDelayBoolFalses, kPhaseSeconds);
  }
  if (InAirShortBool) {
    levelToward(playerRoll(), dt);
    invoke(kDelayInAirShortBoolFalses, kPhaseSeconds);
  }
  if (RightBool) {
    // At 100 degrees per second the boat has turned about 250 degrees when the first end call
    // comes after 2.5 s. The 110 or so left to a full turn are made up by the levelling in the
    // queued end calls.
    transform().rotate(engine::math::kForward, -kRollRate * dt);
    invoke(kDelayRightBoolFalses, kPhaseSeconds);
  }
  if (LeftBool) {
    transform().rotate(engine::math::kForward, kRollRate * dt);
    invoke(kDelayLeftBoolFalses, kPhaseSeconds);
  }
}

float PLayerCol::playerYaw() const {
  // Without PlayerObj the behaviour's own transform supplies the angle, here and in playerRoll.
  const engine::Object* o = PlayerObj.get();
  return (o ? o->transform() : transform()).eulerAngles().y;
}

float PLayerCol::playerRoll() const {
  const engine::Object* o = PlayerObj.get();
  return (o ? o->transform() : transform()).eulerAngles().z;
}

void PLayerCol::levelToward(float roll, float dt) {
  // Reads the local rotation and writes the world one: the boat is a scene root, where
  // the two are the same.
  engine::Quat target = engine::math::euler(0.0f, playerYaw(), roll);
  engine::Quat q = transform().localRotation();
  // The factor is a share of the angle still left: with dt = 0.02 it is 0.04, so a tilt of 30
  // degrees becomes 28.8 after one step, and later steps turn less and less.
  transform().setRotation(engine::math::slerp(q, target, kLevelRate * dt));
}

// ---- ending a phase ---------------------------------------------------------------------

void PLayerCol::endPhase(bool& flag) {
  if (engine::Rigidbody* body = Player.get()) {
    body->setDrag(kWaterDrag);
    body->setConstraints(engine::kFreezeNone);
  }
  // Each end call queues its own return of the wake: for a phase begun at t = 0 the first end
  // comes at about 2.5 and the first return at about 4.5.
  invoke(kDelayWaterParticleActive, kWakeBackSeconds);
  // Lowering the flag stops fixedUpdate from queueing more ends, which is what lets the series run
  // out.
  flag = false;
}

void PLayerCol::DelayBoolFalses() { endPhase(InAirBool); }

void PLayerCol::DelayInAirShortBoolFalses() { endPhase(InAirShortBool); }

void PLayerCol::DelayRightBoolFalses() {
  // Each of the queued ends turns the boat a little further back upright.
  levelToward(0.0f, time().deltaTime);
  endPhase(RightBool);
}

void PLayerCol::DelayLeftBoolFalses() {
  // The target roll is 0 here, not the current roll as in a jump, because the boat has to come
  // back upright.
  levelToward(0.0f, time().deltaTime);
  endPhase(LeftBool);
}

void PLayerCol::DelayWaterParticleActive() { WaterParticleDisableBool = false; }

// ---- crates -------------------------------------------------------------------------------

void PLayerCol::onCollisionEnter(const engine::Collision& c) {
  if (c.object && c.object->compareTag("crate")) smashCrate(c);
}

void PLayerCol::smashCrate(const engine::Collision& c) {
  // Fallback for a collision without contact points: the spark appears at the crate's position,
  // pointing up. The position is read before the crate is destroyed below.
  engine::Vec3 point = c.object->transform().position();
  engine::Vec3 normal = engine::math::kUp;
  if (!c.contacts.empty()) {
    point = c.contacts[0].point;
    normal = c.contacts[0].normal;
  }
  engine().destroy(c.object);
  if (Metal_effectTemplate) {
    // Turns the effect's up axis onto the surface normal; with the fallback normal this is no
    // rotation at all.
    engine::Quat rot = engine::math::fromToRotation(engine::math::kUp, normal);
    if (engine::Object* spark = scene().instantiate(*Metal_effectTemplate, point, rot))
      engine().destroy(spark, kSparkSeconds);
  }
  // Only the exact text "True" allows the vibration; an unset or differently written value does
  // not.
  if (engine().storage().getString(state::kVibration) == "True") engine().device().vibrate();
}

// The op names must match the OpName constants at the top, since the delayed calls are scheduled
// by name.
void PLayerCol::reflect(engine::TypeBuilder<PLayerCol>& t) {
  using C = PLayerCol;
  t.field("Metal_effectTemplate", &C::Metal_effectTemplate)
      .field("AirSound1", &C::AirSound1)
      .field("AirSound2", &C::AirSound2)
      .field("RndSoundPlay", &C::RndSoundPlay)
      .field("Player", &C::Player)
      .field("InAirBool", &C::InAirBool)
      .field("PlayerObj", &C::PlayerObj)
      .field("RightBool", &C::RightBool)
      .field("LeftBool", &C::LeftBool)
      .field("InAirShortBool", &C::InAirShortBool)
      .field("WaterParticleDisableBool", &C::WaterParticleDisableBool)
      .op("DelayBoolFalses", &C::DelayBoolFalses)
      .op("DelayInAirShortBoolFalses", &C::DelayInAirShortBoolFalses)
      .op("DelayRightBoolFalses", &C::DelayRightBoolFalses)
      .op("DelayLeftBoolFalses", &C::DelayLeftBoolFalses)
      .op("DelayWaterParticleActive", &C::DelayWaterParticleActive);
}

}  // namespace zelkar
