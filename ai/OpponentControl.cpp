/*
 * Drives a racing vehicle by writing throttle, brake, handbrake and steering into its controller.
 * Each frame, update sweeps the sensors, which set obstacle flags, a dodge steer and perhaps an
 * overtake, and then checks for being stuck. Each physics step turns the target from the racer's
 * record into a required speed and a bearing, and FeedInput merges these with the dodge and
 * reverse state. The overtaking and reversing routines run across frames and reach the driving
 * only through shared fields such as avoidOffset and reverse.
 */
#include "ai/OpponentControl.h"

#include "ai/Brakezone.h"
#include "ai/PerlinNoise.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Storage.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "state/Keys.h"
#include "vehicle/VantorCarController.h"

#include <spdlog/spdlog.h>

namespace zelkar {

namespace {

// Nearly stopped: at or below this speed (km/h) the stuck timer runs.
constexpr float kStuckSpeed = 3;
// Stuck this long with something in front, the driver backs up.
constexpr float kReverseAfter = 3;
// A reverse manoeuvre lasts this long.
constexpr float kReverseSeconds = 3;
// A respawned racer passes through the others this long.
constexpr float kRespawnCollisionFree = 3;
// A nitro trigger asks for a burst this long.
constexpr float kNitroSeconds = 5;
// The overtaken racer is left behind once it is behind us and this far away...
constexpr float kOvertakeBehindDistance = 5;
// ...or, wherever it is, this far away.
constexpr float kOvertakeLostDistance = 20;
// Degrees off the forward axis: above 90 an overtaken racer counts as behind, below 90 a struck
// racer counts as ahead. At exactly 90 neither test holds.
constexpr float kBehindAngle = 90;

constexpr const char* kNitroTag = "NitroTrigger";

}  // namespace

// ---- creation ----------------------------------------------------------------------

void OpponentControl::awake() {
  findRecords();
  // Picks this driver's own row of the noise field, from 0 to 100, so drivers with equal rates
  // still wander differently.
  randomValue = engine().random().value01() * 100.0f;
}

// Each lookup is skipped once its handle is filled, so start can repeat the call. aiControlled is
// set only when the controller is found here; Autopilot::takeOver sets it itself, which covers a
// driver that is merely re-enabled.
void OpponentControl::findRecords() {
  if (!stats) stats = object().getComponent<Statistics>();
  if (!vantor_controller) {
    vantor_controller = object().getComponent<VantorCarController>();
    // From now on the boat takes its inputs from this driver, not the on-screen controls.
    if (VantorCarController* v = vantor_controller.get()) v->aiControlled = true;
  }
}

void OpponentControl::start() {
  // The race gives a racer its record after the boat is made; look again.
  findRecords();
  difficulty = difficultyFromSaved(engine().storage().getInt(state::kDifficultyDb), difficulty);
  // Replaces the sensitivities, acceleration wander and nitro chance that content may have set,
  // provided the difficulty has a tuning entry.
  SetDifficulty(static_cast<int>(difficulty));
  // With randomBehaviour off both noise rates keep their content values.
  if (randomBehaviour) {
    engine::Random& rng = engine().random();
    wanderRate = rng.range(0.01f, 0.25f);
    accelerationFluctationRate = rng.range(0.1f, 1.0f);
  }
}

void OpponentControl::SetDifficulty(int d) {
  const auto wanted = static_cast<OpponentDifficulty>(d);
  const DifficultyTuning* t = tuningFor(wanted);
  // An unknown number leaves before anything is written, so difficulty and tuning stay a matching
  // pair.
  if (!t) return;
  difficulty = wanted;
  accelerationSensitivity = t->accelerationSensitivity;
  brakeSensitivity = t->brakeSensitivity;
  // Drawn anew on each call: setting the same difficulty again gives other values within its
  // ranges.
  engine::Random& rng = engine().random();
  accelerationWander = rng.range(t->wanderMin, t->wanderMax);
  nitroProbability = rng.range(t->nitroMin, t->nitroMax);
}

// ---- every frame: sensors, then the stuck check ----------------------------------------

void OpponentControl::update() {
  senseSurroundings();
  checkStuck();
}

void OpponentControl::senseSurroundings() {
  // Cleared before each sweep because the readings below only ever set them. Without a physics
  // world they stay cleared and the boat steers with no dodge.
  avoidanceSteer = 0;
  somethingFront = somethingLeft = somethingRight = false;
  engine::PhysicsWorld* physics = engine().physics();
  if (!physics) return;
  const SensorLayout layout{forwardDistance, forwardLateralDistance, sidewayDistance, angleDistance, sensorHeight};
  OpponentSensors::sweep(*physics, object(), layout, readings_, sensorMemory_);
  // Half the sensitivity: a value of 1 gives a dodge of 0.5.
  const float dodge = 0.5f * avoidanceSensitivity;
  for (int i = 0; i < kSensorRayCount; ++i) {
    const SensorReading& r = readings_[i];
    if (!r.hit) continue;
    switch (static_cast<SensorRay>(i)) {
      case SensorRay::Centre:
        somethingFront = true;
        // A racer dead ahead is overtaken whatever the side rays will say.
        if (r.racer) startOvertaking(*r.racer);
        break;
      // The outer forward rays report a blockage, which can lead to reversing, but do not begin an
      // overtake.
      case SensorRay::RightForward:
      case SensorRay::LeftForward: somethingFront = true; break;
      case SensorRay::RightAngle:
      case SensorRay::RightSide:
        somethingRight = true;
        // Only racers are dodged; other obstacles just raise the flag. Dodges are not summed: with
        // racers on both sides the ray with the highest index decides.
        if (r.racer) avoidanceSteer = -dodge;
        break;
      case SensorRay::LeftAngle:
      case SensorRay::LeftSide:
        somethingLeft = true;
        if (r.racer) avoidanceSteer = dodge;
        break;
    }
  }
}

void OpponentControl::checkStuck() {
  RaceManager* race = RaceManager::instance.get();
  const Statistics* s = stats.get();
  // Standing still is no fault before the start, after the finish or once knocked out.
  if (!race || !race->raceStarted || !s || s->finishedRace || s->knockedOut) return;
  if (currentSpeed <= kStuckSpeed) {
    stuckTimer += time().deltaTime;
    // The timer keeps running through the manoeuvre: reversing begins at 3 s and ends near 6 s. A
    // boat still slow by then goes on towards respawnTime, while any speed above 3 km/h resets the
    // count.
    if (stuckTimer >= kReverseAfter && !reverse && somethingFront) {
      startRoutine(Reverse());
      return;
    }
  } else {
    stuckTimer = 0;
  }
  if (stuckTimer >= respawnTime) {
    // Reset first, so the respawned racer has the full respawnTime before the next respawn.
    stuckTimer = 0;
    if (race->raceStarted) race->RespawnRacer(&object(), s->lastPassedNode.get(), kRespawnCollisionFree);
  }
}

// ---- every physics step: the driving ------------------------------------------------------

void OpponentControl::fixedUpdate() {
  // readSpeeds and drive use stats without a check of their own, so nothing may pass here without
  // it.
  if (!stats) return;
  readSpeeds();
  // Before the start and after the finish the vehicle refuses control: feed nothing.
  if (const VantorCarController* v = vantor_controller.get(); v && !v->canControl) return;
  drive();
}

void OpponentControl::readSpeeds() {
  const VantorCarController* v = vantor_controller.get();
  if (!v) return;
  currentSpeed = v->speedKmh();
  // In a zone with targetSpeed 50, a boat whose maxSpeed is 120 gets a topSpeed of 50. Leaving the
  // zone restores 120, unless the racer is knocked out.
  topSpeed = (brakezone || stats->knockedOut) ? brakeSpeed : v->maxSpeed;
}

void OpponentControl::drive() {
  target = stats->target;
  const engine::Object* aim = target.get();
  // Without a target nothing is fed, so the controller keeps the inputs of the last step.
  if (!aim) return;
  const engine::Transform& me = transform();
  const engine::Transform& t = aim->transform();

  // Compares headings, not positions: a target turned for a bend raises the angle before the boat
  // gets there.
  aproachingAngle = engine::math::angle(t.forward(), me.forward());
  const engine::Rigidbody* rb = body();
  // A turn rate of 2 with a cautionAmount of 30 gives 60; without a body spinning adds no caution.
  spinningAngle = rb ? engine::math::length(rb->angularVelocity()) * cautionAmount : 0.0f;
  cautionRequired = cautionFrom(spinningAngle, aproachingAngle, cautionAngle);
  requiredSpeed = requiredSpeedFor(topSpeed, cautionSpeed, cautionRequired);

  // Noise from 0 to 1 is stretched to -1 to 1: 0.75 with a maxWanderDistance of 4 aims 2 to the
  // target's right. During an overtake the fixed avoidOffset replaces the wander.
  const float sideways = aiState == OpponentState::FollowingPath
                             ? maxWanderDistance * (2.0f * noise(wanderRate) - 1.0f)
                             : avoidOffset;
  offsetTargetPos = t.position() + t.right() * sideways;

  // Equal speeds count as accelerating; the brake sensitivity applies only when the boat is too
  // fast.
  throttleSensitvity = requiredSpeed < currentSpeed ? brakeSensitivity : accelerationSensitivity;
  throttle = throttleFor(requiredSpeed, currentSpeed, throttleSensitvity, accelerationWander,
                         noise(accelerationFluctationRate));

  // Local space makes the bearing relative to the boat's own nose, which is what steering needs.
  steerVector = me.inverseTransformPoint(offsetTargetPos);
  targetAngle = bearingDegrees(steerVector);
  newSteer = steerFor(targetAngle, steerSensitivity, currentSpeed);
  // One value goes in as both motor and brake; inputsFor makes the separate pedal inputs from it.
  FeedInput(throttle, throttle, newSteer);
}

void OpponentControl::FeedInput(float motor, float brake, float steer) {
  // The dodge and the reverse flag are not parameters: they are whatever the last frame update and
  // the Reverse routine left in the fields.
  const VehicleInputs in = inputsFor(motor, brake, steer, avoidanceSteer, reverse);
  if (VantorCarController* v = vantor_controller.get()) {
    v->throttleInput = in.throttle;
    v->brakeInput = in.brake;
    v->handbrakeInput = in.handbrake;
    v->steerInput = in.steer;
  }
}

float OpponentControl::noise(float rate) const {
  // The rate sets how fast the driver moves along its noise row, so wander and throttle flutter,
  // with different rates, read different points at the same time.
  return perlinNoise01(static_cast<float>(time().time * rate), randomValue);
}

engine::Rigidbody* OpponentControl::body() const {
  // The controller's body is preferred; the component on this object is the fallback when there is
  // no controller or it has no body.
  if (const VantorCarController* v = vantor_controller.get(); v && v->body()) return v->body();
  return object().getComponent<engine::Rigidbody>();
}

float OpponentControl::PositionDifference(engine::Vec3 lastPos, engine::Vec3 currPos) {
  return engine::math::distance(lastPos, currPos);
}

// ---- manoeuvres ----------------------------------------------------------------------

void OpponentControl::startOvertaking(engine::Object& racer) {
  // The target may change during an overtake: the running routine picks it up at its next step,
  // and overtakeCounter runs on, so a new target does not extend the time limit.
  overtakeTarget = &racer;
  if (aiState != OpponentState::Overtaking) startRoutine(AttemptOvertake());
}

engine::Routine OpponentControl::AttemptOvertake() {
  aiState = OpponentState::Overtaking;
  overtakeNow = true;
  // An overtake that ends leaves its routine at the next step, even when a new overtake
  // has begun in between: the new one has its own routine.
  const unsigned mine = ++overtakeGeneration_;
  while (overtakeNow && mine == overtakeGeneration_) {
    overtakeCounter += time().deltaTime;
    // Resolved at each step because the racer may vanish. The last avoidOffset then stays in use
    // until the time limit ends the overtake.
    const engine::Object* other = overtakeTarget.get();
    // A racer at a bearing of +20 with an overtakeStrength of 3 gives an offset of -3, to the left
    // of the target.
    if (overtakeCounter <= maxOvertakeTime) {
      // Aim to the side away from the racer being passed.
      if (other)
        avoidOffset = -overtakeStrength * engine::math::sign(bearingDegrees(
                                              transform().inverseTransformPoint(other->transform().position())));
    } else {
      endOvertaking();
    }
    if (other) {
      const engine::Vec3 to = other->transform().position() - transform().position();
      const float distance = engine::math::length(to);
      // A racer 6 behind ends the overtake and one 4 behind does not; at 21 it ends in any
      // direction. Several endings may hold in one step, which changes nothing, as endOvertaking
      // only assigns fixed values.
      if (engine::math::angle(transform().forward(), to) > kBehindAngle && distance > kOvertakeBehindDistance)
        endOvertaking();
      if (distance > kOvertakeLostDistance) endOvertaking();
    }
    co_await engine::nextFrame();
  }
}

void OpponentControl::endOvertaking() {
  // Clearing the flag stops the routine's loop; EndOvertake then returns the aim to wandering and
  // zeroes the counter, so the next overtake has its full time.
  overtakeNow = false;
  EndOvertake();
}

void OpponentControl::EndOvertake() {
  aiState = OpponentState::FollowingPath;
  overtakeCounter = 0;
}

engine::Routine OpponentControl::Reverse() {
  // checkStuck tests this flag before starting the routine, which keeps a second one from running
  // the same timer.
  reverse = true;
  while (reverseTimer < kReverseSeconds) {
    reverseTimer += time().deltaTime;
    co_await engine::nextFrame();
  }
  // Zeroed here because the loop counts up from the field: a leftover 3 would end the next
  // manoeuvre at once.
  reverseTimer = 0;
  reverse = false;
}

engine::Routine OpponentControl::UseNitro(float seconds) {
  // Only the race kit's own car and motorbike controllers carry a nitro; a boat driven
  // by the vehicle controller gets no boost from a nitro trigger.
  spdlog::debug("'{}' would use nitro for {} s, but boats have none", object().name(), seconds);
  // Makes the function a coroutine, so startRoutine can take it although it finishes at its first
  // step.
  co_return;
}

// ---- contacts and volumes ----------------------------------------------------------------

void OpponentControl::onCollisionEnter(const engine::Collision& c) {
  engine::Object* other = c.object ? c.object->root() : nullptr;
  // Scenery and the boat's own parts do not count: only another root object with a race record can
  // be overtaken.
  if (!other || other == &object() || !other->getComponent<Statistics>()) return;
  const engine::Vec3 to = other->transform().position() - transform().position();
  // A bump from behind starts no overtake.
  if (engine::math::angle(transform().forward(), to) < kBehindAngle) startOvertaking(*other);
}

void OpponentControl::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag(kNitroTag)) return;
  if (engine().random().value() <= nitroProbability) startRoutine(UseNitro(kNitroSeconds));
}

void OpponentControl::onTriggerStay(engine::Collider& other) {
  if (const Brakezone* zone = other.object().getComponent<Brakezone>()) {
    // Set on every stay, not once on entry: where two zones overlap, leaving one clears the flag
    // only until the other reports again.
    brakezone = true;
    brakeSpeed = zone->targetSpeed;
  }
}

void OpponentControl::onTriggerExit(engine::Collider& other) {
  // The zone's speed stays as the knock-out speed.
  if (other.object().getComponent<Brakezone>()) brakezone = false;
}

// ---- registration ------------------------------------------------------------------------

void OpponentControl::reflect(engine::TypeBuilder<OpponentControl>& t) {
  using C = OpponentControl;
  // The strings are independent of the member names: renaming a member must leave its string
  // alone, odd spellings included, for lookups by name to go on working.
  t.field("difficulty", &C::difficulty)
      .field("aiState", &C::aiState)
      .field("stats", &C::stats)
      .field("vantor_controller", &C::vantor_controller)
      .field("accelerationSensitivity", &C::accelerationSensitivity)
      .field("accelerationWander", &C::accelerationWander)
      .field("accelerationFluctationRate", &C::accelerationFluctationRate)
      .field("brakeSensitivity", &C::brakeSensitivity)
      .field("steerSensitivity", &C::steerSensitivity)
      .field("avoidanceSensitivity", &C::avoidanceSensitivity)
      .field("maxWanderDistance", &C::maxWanderDistance)
      .field("wanderRate", &C::wanderRate)
      .field("cautionSpeed", &C::cautionSpeed)
      .field("overtakeStrength", &C::overtakeStrength)
      .field("nitroProbability", &C::nitroProbability)
      .field("cautionAngle", &C::cautionAngle)
      .field("cautionAmount", &C::cautionAmount)
      .field("maxOvertakeTime", &C::maxOvertakeTime)
      .field("randomBehaviour", &C::randomBehaviour)
      .field("forwardDistance", &C::forwardDistance)
      .field("forwardLateralDistance", &C::forwardLateralDistance)
      .field("sidewayDistance", &C::sidewayDistance)
      .field("angleDistance", &C::angleDistance)
      .field("sensorHeight", &C::sensorHeight)
      .field("respawnTime", &C::respawnTime)
      .field("target", &C::target)
      .field("overtakeTarget", &C::overtakeTarget)
      .field("offsetTargetPos", &C::offsetTargetPos)
      .field("steerVector", &C::steerVector)
      .field("lastStuckPos", &C::lastStuckPos)
      .field("newSteer", &C::newSteer)
      .field("avoidanceSteer", &C::avoidanceSteer)
      .field("avoidOffset", &C::avoidOffset)
      .field("randomValue", &C::randomValue)
      .field("requiredSpeed", &C::requiredSpeed)
      .field("aproachingAngle", &C::aproachingAngle)
      .field("spinningAngle", &C::spinningAngle)
      .field("cautionRequired", &C::cautionRequired)
      .field("throttleSensitvity", &C::throttleSensitvity)
      .field("throttle", &C::throttle)
      .field("targetAngle", &C::targetAngle)
      .field("stuckTimer", &C::stuckTimer)
      .field("reverseTimer", &C::reverseTimer)
      .field("overtakeCounter", &C::overtakeCounter)
      .field("topSpeed", &C::topSpeed)
      .field("currentSpeed", &C::currentSpeed)
      .field("brakeSpeed", &C::brakeSpeed)
      .field("overtakeNow", &C::overtakeNow)
      .field("reverse", &C::reverse)
      .field("somethingFront", &C::somethingFront)
      .field("somethingLeft", &C::somethingLeft)
      .field("somethingRight", &C::somethingRight)
      .field("brakezone", &C::brakezone)
      .op("SetDifficulty", &C::SetDifficulty)
      .op("EndOvertake", &C::EndOvertake)
      .routine("AttemptOvertake", &C::AttemptOvertake)
      .routine("Reverse", &C::Reverse)
      .routine("UseNitro", &C::UseNitro);
}

}  // namespace zelkar
