// How the opponent driver turns the look-ahead target into inputs: the steering toward
// it (mirrored while reversing), the speed it wants, the throttle, and the difficulty
// table that sets its gains, wander and nitro chance.
#include "ai/OpponentDriving.h"
#include "ai/PerlinNoise.h"
#include "tests/ai/OpponentWorld.h"

#include <algorithm>

using zelkar::OpponentDifficulty;
using zktest::OpponentWorld;

namespace {

// A stopped boat steers toward its aim point exactly as a moving one does (the speed's
// sign counts 0 as forward); the reverse manoeuvre mirrors the steering and holds the
// brake, which is the vehicle's reverse gear.
TEST(OpponentSteering, TowardTheTargetAtStandstillAndMirroredInReverse) {
  struct Case {
    float bearing;
    bool reversing;
    float steer;  // the vehicle's steering input
  } cases[] = {
      {30, false, 0.3f}, {-30, false, -0.3f}, {30, true, -0.3f},
      {-45, true, 0.45f}, {150, false, 1.0f}, {150, true, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bearing " << c.bearing << (c.reversing ? " reversing" : ""));
    OpponentWorld o;
    o.startRace();
    o.aimAt(c.bearing);
    o.driver().reverse = c.reversing;
    o.frames(1);
    EXPECT_LT(o.driver().currentSpeed, 0.5f) << "the boat is at rest when the step is taken";
    EXPECT_NEAR(o.driver().targetAngle, c.bearing, 0.5f);
    EXPECT_NEAR(o.driver().newSteer, std::clamp(c.bearing * 0.01f, -1.0f, 1.0f), 0.005f);
    EXPECT_NEAR(o.car().steerInput, c.steer, 0.005f);
    EXPECT_EQ(o.car().brakeInput, c.reversing ? 1.0f : 0.0f);
    if (c.reversing) {
      EXPECT_EQ(o.car().throttleInput, 0.0f);
    }
    EXPECT_EQ(o.car().handbrakeInput, 0.0f);
  }
}

TEST(OpponentSteering, TheSpeedSignMirrorsAndZeroCountsAsForward) {
  EXPECT_FLOAT_EQ(zelkar::steerFor(30, 0.01f, 0), 0.3f);
  EXPECT_FLOAT_EQ(zelkar::steerFor(30, 0.01f, 12), 0.3f);
  EXPECT_FLOAT_EQ(zelkar::steerFor(30, 0.01f, -12), -0.3f);
  EXPECT_FLOAT_EQ(zelkar::steerFor(-250, 0.01f, 0), -1.0f);
}

// The wanted speed drops from the top speed toward cautionSpeed x top as the bend ahead
// (or the spin) nears cautionAngle, and the throttle follows the speed error.
TEST(OpponentThrottle, CautionWantedSpeedAndThrottle) {
  struct Case {
    float spin, approach;
    float caution;
  } cautions[] = {{0, 0, 0}, {0, 22.5f, 0.5f}, {22.5f, 10, 0.5f}, {0, 45, 1}, {90, 0, 1}};
  for (const Case& c : cautions) {
    EXPECT_FLOAT_EQ(zelkar::cautionFrom(c.spin, c.approach, 45), c.caution);
    EXPECT_FLOAT_EQ(zelkar::requiredSpeedFor(80, 0.3f, c.caution), 80 - 56 * c.caution);
  }
  // Gain 0.1 below the wanted speed: full throttle until 10 km/h short of it.
  EXPECT_FLOAT_EQ(zelkar::throttleFor(80, 20, 0.1f, 0, 0), 1.0f);
  EXPECT_FLOAT_EQ(zelkar::throttleFor(80, 75, 0.1f, 0, 0), 0.5f);
  // Above it the throttle turns to brake, scaled by the wander share.
  EXPECT_FLOAT_EQ(zelkar::throttleFor(40, 60, 1, 0.5f, 0.2f), -0.6f);
  // All of the throttle wanders: the noise alone decides how much is given.
  EXPECT_FLOAT_EQ(zelkar::throttleFor(80, 0, 1, 1, 0.25f), 0.25f);
}

TEST(OpponentThrottle, ABrakeValueBecomesTheBrakeInput) {
  const zelkar::VehicleInputs on = zelkar::inputsFor(0.7f, 0.7f, 0.2f, 0, false);
  EXPECT_FLOAT_EQ(on.throttle, 0.7f);
  EXPECT_FLOAT_EQ(on.brake, 0.0f);
  const zelkar::VehicleInputs off = zelkar::inputsFor(-0.4f, -0.4f, 0.2f, 0, false);
  EXPECT_FLOAT_EQ(off.throttle, 0.0f);
  EXPECT_FLOAT_EQ(off.brake, 0.4f);
  EXPECT_FLOAT_EQ(off.steer, 0.2f);
}

// The wander noise is smooth and stays in [0, 1].
TEST(OpponentNoise, PerlinNoiseIsSmoothAndWithinZeroToOne) {
  float lowest = 1, highest = 0, biggestStep = 0;
  float last = zelkar::perlinNoise01(0, 37.3f);
  for (int i = 1; i <= 20000; ++i) {
    const float v = zelkar::perlinNoise01(i * 0.01f, 37.3f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    biggestStep = std::max(biggestStep, std::fabs(v - last));
    last = v;
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 1.0f);
  EXPECT_GT(highest - lowest, 0.4f) << "the noise really wanders";
  EXPECT_LT(biggestStep, 0.05f) << "a small step in time is a small step in value";
  EXPECT_EQ(zelkar::perlinNoise01(3.7f, 12.5f), zelkar::perlinNoise01(3.7f, 12.5f));
}

// ---- difficulty --------------------------------------------------------------------------

struct Tuning {
  OpponentDifficulty d;
  float accel, brake;
  float wanderMin, wanderMax;
  float nitroMin, nitroMax;
};

const Tuning kTable[] = {
    {OpponentDifficulty::Easy, 0.1f, 0.1f, 0.75f, 0.95f, 0.0f, 0.75f},
    {OpponentDifficulty::Meduim, 0.4f, 0.4f, 0.2f, 0.5f, 0.25f, 0.75f},
    {OpponentDifficulty::Hard, 1.0f, 1.0f, 0.1f, 0.4f, 0.5f, 1.0f},
};

// Each difficulty sets both gains and draws the wander and the nitro chance from its
// range, anew at every call.
TEST(OpponentDifficultyTable, GainsAndDrawnRanges) {
  OpponentWorld o;
  zelkar::OpponentControl& d = o.driver();
  for (const Tuning& t : kTable) {
    SCOPED_TRACE(static_cast<int>(t.d));
    float wLow = 1, wHigh = 0, nLow = 1, nHigh = 0;
    for (int i = 0; i < 400; ++i) {
      d.SetDifficulty(static_cast<int>(t.d));
      EXPECT_EQ(d.difficulty, t.d);
      EXPECT_FLOAT_EQ(d.accelerationSensitivity, t.accel);
      EXPECT_FLOAT_EQ(d.brakeSensitivity, t.brake);
      wLow = std::min(wLow, d.accelerationWander);
      wHigh = std::max(wHigh, d.accelerationWander);
      nLow = std::min(nLow, d.nitroProbability);
      nHigh = std::max(nHigh, d.nitroProbability);
    }
    EXPECT_GE(wLow, t.wanderMin);
    EXPECT_LE(wHigh, t.wanderMax);
    EXPECT_GE(nLow, t.nitroMin);
    EXPECT_LE(nHigh, t.nitroMax);
    // 400 draws cover nearly all of each range.
    EXPECT_LT(wLow - t.wanderMin, 0.02f);
    EXPECT_LT(t.wanderMax - wHigh, 0.02f);
    EXPECT_LT(nLow - t.nitroMin, 0.03f);
    EXPECT_LT(t.nitroMax - nHigh, 0.03f);
  }
}

TEST(OpponentDifficultyTable, CustomKeepsTheDriversOwnTuning) {
  OpponentWorld o;
  zelkar::OpponentControl& d = o.driver();
  d.SetDifficulty(static_cast<int>(OpponentDifficulty::Hard));
  d.accelerationSensitivity = 0.7f;
  d.accelerationWander = 0.33f;
  d.nitroProbability = 0.12f;
  d.SetDifficulty(static_cast<int>(OpponentDifficulty::Custom));
  EXPECT_EQ(d.difficulty, OpponentDifficulty::Hard);
  EXPECT_FLOAT_EQ(d.accelerationSensitivity, 0.7f);
  EXPECT_FLOAT_EQ(d.accelerationWander, 0.33f);
  EXPECT_FLOAT_EQ(d.nitroProbability, 0.12f);
}

// Before its first frame the driver takes the menu's saved difficulty; any value the
// menu does not write keeps the one the driver has (Meduim unless content says else).
TEST(OpponentDifficultyTable, TheSavedDifficultyAppliesAtStart) {
  struct Case {
    int saved;
    OpponentDifficulty expected;
    float accel;
  } cases[] = {{0, OpponentDifficulty::Easy, 0.1f},
               {1, OpponentDifficulty::Meduim, 0.4f},
               {2, OpponentDifficulty::Hard, 1.0f},
               {7, OpponentDifficulty::Meduim, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    OpponentWorld o(c.saved);
    EXPECT_EQ(o.driver().difficulty, c.expected);
    EXPECT_FLOAT_EQ(o.driver().accelerationSensitivity, c.accel);
    EXPECT_GE(o.driver().wanderRate, 0.01f);
    EXPECT_LE(o.driver().wanderRate, 0.25f);
    EXPECT_GE(o.driver().accelerationFluctationRate, 0.1f);
    EXPECT_LE(o.driver().accelerationFluctationRate, 1.0f);
    EXPECT_GE(o.driver().randomValue, 0.0f);
    EXPECT_LT(o.driver().randomValue, 100.0f);
  }
}

TEST(OpponentDifficultyTable, SavedValuesMapToDifficulties) {
  EXPECT_EQ(zelkar::difficultyFromSaved(0, OpponentDifficulty::Hard), OpponentDifficulty::Easy);
  EXPECT_EQ(zelkar::difficultyFromSaved(1, OpponentDifficulty::Hard), OpponentDifficulty::Meduim);
  EXPECT_EQ(zelkar::difficultyFromSaved(2, OpponentDifficulty::Easy), OpponentDifficulty::Hard);
  EXPECT_EQ(zelkar::difficultyFromSaved(-1, OpponentDifficulty::Custom), OpponentDifficulty::Custom);
  EXPECT_EQ(zelkar::tuningFor(OpponentDifficulty::Custom), nullptr);
}

}  // namespace
