#include "ai/OpponentDriving.h"

#include <algorithm>
#include <cmath>

namespace zelkar {

namespace {

// Easy opponents barely press and wander most of their throttle, so they fall far
// behind; hard ones press at once and hold a steady throttle.
constexpr DifficultyTuning kEasy{0.1f, 0.1f, 0.75f, 0.95f, 0.0f, 0.75f};
constexpr DifficultyTuning kMedium{0.4f, 0.4f, 0.2f, 0.5f, 0.25f, 0.75f};
constexpr DifficultyTuning kHard{1.0f, 1.0f, 0.1f, 0.4f, 0.5f, 1.0f};

}  // namespace

const DifficultyTuning* tuningFor(OpponentDifficulty d) {
  switch (d) {
    case OpponentDifficulty::Easy: return &kEasy;
    case OpponentDifficulty::Meduim: return &kMedium;
    case OpponentDifficulty::Hard: return &kHard;
    default: return nullptr;
  }
}

OpponentDifficulty difficultyFromSaved(int difficultyDb, OpponentDifficulty keep) {
  switch (difficultyDb) {
    case 0: return OpponentDifficulty::Easy;
    case 1: return OpponentDifficulty::Meduim;
    case 2: return OpponentDifficulty::Hard;
    default: return keep;
  }
}

float cautionFrom(float spinningAngle, float aproachingAngle, float cautionAngle) {
  return engine::math::inverseLerp(0.0f, cautionAngle, std::max(spinningAngle, aproachingAngle));
}

float requiredSpeedFor(float topSpeed, float cautionSpeed, float caution) {
  return engine::math::lerp(topSpeed, topSpeed * cautionSpeed, caution);
}

float throttleFor(float requiredSpeed, float currentSpeed, float gain, float wander, float noise) {
  const float pressed = std::clamp((requiredSpeed - currentSpeed) * gain, -1.0f, 1.0f);
  return pressed * ((1.0f - wander) + noise * wander);
}

float bearingDegrees(engine::Vec3 local) { return std::atan2(local.x, local.z) * engine::math::kRad2Deg; }

float steerFor(float targetAngle, float steerSensitivity, float currentSpeed) {
  return std::clamp(targetAngle * steerSensitivity, -1.0f, 1.0f) * engine::math::sign(currentSpeed);
}

VehicleInputs inputsFor(float motor, float brake, float steer, float avoidanceSteer, bool reversing) {
  VehicleInputs in;
  float s;
  if (reversing) {
    in.throttle = 0;
    in.brake = 1;
    s = -steer;
  } else {
    in.throttle = std::clamp(motor, 0.0f, 1.0f);
    in.brake = -std::clamp(brake, -1.0f, 0.0f);
    s = steer;
  }
  s += avoidanceSteer;
  // The dodge goes in a second time here: the vehicle gets twice the side sensors' say.
  in.steer = s + avoidanceSteer;
  return in;
}

}  // namespace zelkar
