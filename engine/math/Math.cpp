/*
 * Builds rotations from angles, axes and directions and reads angles back from them, with small
 * stepping and rounding helpers. Angles are degrees outside and radians inside. A direction too
 * short to normalise yields the identity rotation, or a zero angle, instead of a division by zero.
 */
#include "engine/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::math {

Quat angleAxis(float degrees, Vec3 axis) {
  Vec3 n = normalized(axis);
  if (n == Vec3(0)) return identity();
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat euler(float pitch, float yaw, float roll) {
  // Roll first, then pitch, then yaw: q = yaw * pitch * roll.
  return angleAxis(yaw, kUp) * angleAxis(pitch, kRight) * angleAxis(roll, kForward);
}

float wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // -90 becomes 270, but -0.000001 + 360 rounds to 360.0f; this second step brings that to 0 and
  // keeps 360 out of the range.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

namespace {

// R = Ry(yaw) * Rx(pitch) * Rz(roll); glm matrices are column-major: m[col][row].
struct EulerMatrix {
  explicit EulerMatrix(Quat q) : m(glm::mat3_cast(glm::normalize(q))), sx(std::clamp(-at(1, 2), -1.0f, 1.0f)) {}
  float at(int row, int col) const { return m[col][row]; }
  // Looking straight up or down: the whole turn goes into the yaw.
  bool vertical() const { return !(std::abs(sx) < 0.99999f); }
  // Near vertical the cosine of the pitch is almost 0 and both arguments of the usual atan2
  // vanish; the first column still holds the turn.
  float yaw() const { return vertical() ? std::atan2(-at(2, 0), at(0, 0)) : std::atan2(at(0, 2), at(2, 2)); }
  float roll() const { return vertical() ? 0.0f : std::atan2(at(1, 0), at(1, 1)); }

  // Must stay declared before sx, whose initialiser reads m through at().
  glm::mat3 m;
  float sx;  // sine of the pitch
};

}  // namespace

Vec3 eulerAngles(Quat q) {
  const EulerMatrix e(q);
  const float pitch = std::asin(e.sx);
  return {wrap360(pitch * kRad2Deg), wrap360(e.yaw() * kRad2Deg), wrap360(e.roll() * kRad2Deg)};
}

float yawDegrees(Quat q) { return wrap360(EulerMatrix(q).yaw() * kRad2Deg); }

float rollDegrees(Quat q) { return wrap360(EulerMatrix(q).roll() * kRad2Deg); }

Quat lookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = normalized(forward);
  if (z == Vec3(0)) return identity();
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Forward parallel to up: pick any right axis at right angles to forward.
    x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kForward, z);
  }
  x = normalized(x);
  Vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);  // columns
  return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = normalized(from), b = normalized(to);
  if (a == Vec3(0) || b == Vec3(0)) return identity();
  float d = glm::dot(a, b);
  if (d > 0.999999f) return identity();
  // Opposite directions make the cross product vanish, so any axis at right angles to a serves for
  // the half turn.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(kRight, a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
    return glm::angleAxis(kPi, normalized(axis));
  }
  Vec3 axis = glm::cross(a, b);
  // 1 + cos and sin of the angle stand in the ratio of the half angle's cos and sin: at 90
  // degrees, (1, axis) normalises to 0.707 each.
  Quat q(1.0f + d, axis.x, axis.y, axis.z);
  return glm::normalize(q);
}

float angle(Vec3 a, Vec3 b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0.0f;
  float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

float angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence abs; the dot is the cosine of half the angle, hence the
  // doubling below.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
  return glm::normalize(glm::slerp(glm::normalize(a), glm::normalize(b), std::clamp(t, 0.0f, 1.0f)));
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len < 1e-12f) return target;
  return current + d / len * maxDelta;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

double roundTwoDecimalsHalfEven(double v) {
  return std::nearbyint(v * 100.0) / 100.0;  // default rounding mode: half to even
}

}  // namespace engine::math
