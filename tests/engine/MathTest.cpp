#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// Values worked out by hand for the game's left-handed frame.
TEST(Math, EulerTurnsAxesAsTheGameExpects) {
  struct Case {
    Vec3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw +90: forward becomes right
      {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},   // roll +90: up becomes left
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch +90: nose down
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},  // yaw -90: forward becomes left
  };
  for (const Case& c : cases) expectNear(math::euler(c.euler) * c.in, c.out);
}

TEST(Math, EulerOrderIsRollThenPitchThenYaw) {
  // Roll 90 then yaw 90: up -> -x (roll) -> -x yawed 90 = +z... check against explicit product.
  Quat q = math::euler(0, 90, 90);
  Quat expect = math::angleAxis(90, {0, 1, 0}) * math::angleAxis(90, {0, 0, 1});
  expectNear(q * Vec3(0, 1, 0), expect * Vec3(0, 1, 0));
  expectNear(q * Vec3(0, 1, 0), {0, 0, 1});
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, -90, 0}, {0, 270, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, -45}, {350, 0, 315}},
      {{0, 0, 250}, {0, 0, 250}},
  };
  for (const Case& c : cases) expectNear(math::eulerAngles(math::euler(c.in)), c.out, 1e-2f);
}

TEST(Math, HelpersKeepTheirMeaning) {
  EXPECT_NEAR(math::angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-4f);
  expectNear(math::fromToRotation({0, 1, 0}, {1, 0, 0}) * Vec3(0, 1, 0), {1, 0, 0});
  expectNear(math::lookRotation({1, 0, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  EXPECT_FLOAT_EQ(math::lerp(0.0f, 10.0f, 2.0f), 10.0f);  // clamped
  expectNear(math::moveTowards(Vec3(0), Vec3(10, 0, 0), 3), {3, 0, 0});
  EXPECT_EQ(math::sign(0.0f), 1.0f);
  EXPECT_DOUBLE_EQ(math::roundTwoDecimalsHalfEven(12.345), 12.34);  // 1234.5 -> 1234
  EXPECT_DOUBLE_EQ(math::roundTwoDecimalsHalfEven(50.0), 50.0);
}
