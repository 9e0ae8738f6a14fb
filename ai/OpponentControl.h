#pragma once
// The opponent driver of the main races. It steers toward the racer's look-ahead target
// on the course (kept by the racer's ProgressTracker), slows into bends and while
// spinning, wanders a little so that the field does not drive on rails, dodges and
// overtakes the racers its seven sensor rays see, backs up when stuck against
// something, asks the race manager for a respawn when stuck for too long, obeys brake
// zones, and feeds the result into the boat's vehicle controller as plain inputs.
//
// Every frame: the sensor sweep, then the stuck check. Every physics step: the driving,
// with the sensor results of the last frame. Routines run one step a frame.
//
// Content: each opponent boat template carries one (tuning fields may be set there);
// the race hands a knocked-out player's boat to it, and the autopilot (ai/Autopilot.h)
// gives the player's boat one. Brake zones are trigger volumes with a Brakezone; nitro
// triggers are trigger volumes tagged "NitroTrigger".
//
// The race kit's own car and motorbike controllers are not part of this game: boats
// have only the vehicle controller, so only it is fed, and the nitro does nothing.
#include "ai/OpponentDriving.h"
#include "ai/OpponentSensors.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class Statistics;
class VantorCarController;

/// The opponent's driving state.
enum class OpponentState : int { FollowingPath = 0, Overtaking = 1 };

class OpponentControl : public engine::Behaviour {
 public:
  OpponentDifficulty difficulty = OpponentDifficulty::Meduim;
  OpponentState aiState = OpponentState::FollowingPath;
  /// The racer's own record (look-ahead target, last passed node, finish, knock-out).
  engine::Handle<Statistics> stats;
  engine::Handle<VantorCarController> vantor_controller;

  // ---- tuning ----
  float accelerationSensitivity = 1;    // throttle gain below the wanted speed
  float accelerationWander = 0.1f;      // share of the throttle that wanders, 0..1
  float accelerationFluctationRate = 0.5f;
  float brakeSensitivity = 1;           // throttle gain above the wanted speed
  float steerSensitivity = 0.01f;       // steering per degree of bearing
  float avoidanceSensitivity = 0.1f;
  float maxWanderDistance = 3;          // sideways wander of the aim point, metres
  float wanderRate = 0.1f;
  float cautionSpeed = 0.3f;            // share of the top speed kept at full caution
  float overtakeStrength = 1.5f;        // sideways aim offset while overtaking
  float nitroProbability = 0.5f;
  float cautionAngle = 45;              // degrees at which caution is full
  float cautionAmount = 30;             // angular speed (rad/s) to caution degrees
  float maxOvertakeTime = 5;
  bool randomBehaviour = true;          // draw the wander and fluctuation rates at start
  float forwardDistance = 18;
  float forwardLateralDistance = 1.5f;
  float sidewayDistance = 2.5f;
  float angleDistance = 8;
  float sensorHeight = 0;
  float respawnTime = 10;               // seconds stuck before a respawn

  // ---- per-step state ----
  engine::Handle<engine::Object> target;
  engine::Handle<engine::Object> overtakeTarget;
  engine::Vec3 offsetTargetPos{0};
  engine::Vec3 steerVector{0};
  engine::Vec3 lastStuckPos{0};  // kept for scripts; no rule reads it
  float newSteer = 0;
  float avoidanceSteer = 0;
  float avoidOffset = 0;
  float randomValue = 0;         // this opponent's noise seed, 0..100
  float requiredSpeed = 0;
  float aproachingAngle = 0;
  float spinningAngle = 0;
  float cautionRequired = 0;
  float throttleSensitvity = 0;
  float throttle = 0;
  float targetAngle = 0;
  float stuckTimer = 0;
  float reverseTimer = 0;
  float overtakeCounter = 0;
  float topSpeed = 0;            // km/h, the vehicle controller's unit
  float currentSpeed = 0;
  float brakeSpeed = 50;         // top speed in a brake zone and once knocked out
  bool overtakeNow = false;
  bool reverse = false;
  bool somethingFront = false;
  bool somethingLeft = false;
  bool somethingRight = false;
  bool brakezone = false;

  // ---- operations ----
  /// Applies a difficulty's gains and draws its wander and nitro chance (Custom: nothing).
  void SetDifficulty(int d);
  engine::Routine AttemptOvertake();
  void EndOvertake();
  engine::Routine Reverse();
  engine::Routine UseNitro(float seconds);
  /// Distance between two points.
  static float PositionDifference(engine::Vec3 lastPos, engine::Vec3 currPos);

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const engine::Collision& c) override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  static void reflect(engine::TypeBuilder<OpponentControl>& t);

 private:
  void findRecords();
  void senseSurroundings();
  void checkStuck();
  void readSpeeds();
  void drive();
  void FeedInput(float motor, float brake, float steer);
  void startOvertaking(engine::Object& racer);
  void endOvertaking();
  float noise(float rate) const;
  engine::Rigidbody* body() const;

  SensorReadings readings_{};
  OpponentSensors::Memory sensorMemory_;
  unsigned overtakeGeneration_ = 0;
};

}  // namespace zelkar
