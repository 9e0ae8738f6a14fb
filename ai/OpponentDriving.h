#pragma once
// The arithmetic of the opponent driver, kept free of the scene so that each rule reads
// as one small function: how cautious to be, how fast to go, how hard to press, where
// to aim, and how the chosen values become the vehicle's plain inputs.
#include "engine/math/Math.h"

namespace zelkar {

/// Opponent strength; the numbers are the content values (the enum value is `Meduim`).
enum class OpponentDifficulty : int { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };

/// What a difficulty sets: gains, and the ranges the wander and nitro chance are drawn from.
struct DifficultyTuning {
  float accelerationSensitivity;
  float brakeSensitivity;
  float wanderMin, wanderMax;  // accelerationWander
  float nitroMin, nitroMax;    // nitroProbability
};

/// The tuning of a difficulty; null for Custom (and unknown values), which keep their own.
const DifficultyTuning* tuningFor(OpponentDifficulty d);

/// The driver's difficulty for a saved "DifficultyDb" (0, 1, 2); `keep` for any other value.
OpponentDifficulty difficultyFromSaved(int difficultyDb, OpponentDifficulty keep);

/// Caution 0..1 from the sharper of the spin and the bend ahead, full at `cautionAngle`.
float cautionFrom(float spinningAngle, float aproachingAngle, float cautionAngle);

/// Wanted speed: the top speed, down to topSpeed x cautionSpeed at full caution.
float requiredSpeedFor(float topSpeed, float cautionSpeed, float caution);

/// Throttle -1..1: the speed error times the gain, scaled by the wandering share.
/// `noise` is the throttle noise in [0, 1] for this moment.
float throttleFor(float requiredSpeed, float currentSpeed, float gain, float wander, float noise);

/// Bearing of a point given in the boat's own frame, degrees (right is positive).
float bearingDegrees(engine::Vec3 local);

/// Steering -1..1 toward a bearing; mirrored when the speed is negative (0 counts as +).
float steerFor(float targetAngle, float steerSensitivity, float currentSpeed);

/// The plain inputs a vehicle controller takes.
struct VehicleInputs {
  float throttle = 0;
  float brake = 0;
  float handbrake = 0;
  float steer = 0;
};

/// The inputs for a motor, brake and steer value. Reversing holds the brake (the
/// vehicle's reverse gear) and mirrors the steering. The side sensors' dodge is added
/// to the steering twice, once into the value and once more as it is written.
VehicleInputs inputsFor(float motor, float brake, float steer, float avoidanceSteer, bool reversing);

}  // namespace zelkar
