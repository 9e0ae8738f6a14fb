#pragma once
// The game's frame: left-handed, y up, z forward, x right; lengths in metres, angles in
// degrees. Euler angles are (pitch x, yaw y, roll z), applied roll first, then pitch, then
// yaw; they read back in [0, 360). A yaw of +90 turns +z into +x; a roll of +90 turns +y
// into -x; a pitch of +90 turns +z into -y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 57.29578f;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

/// Identity rotation.
inline Quat identity() { return Quat(1, 0, 0, 0); }

/// Rotation of `degrees` about `axis` (positive: clockwise seen from the axis' positive end).
Quat angleAxis(float degrees, Vec3 axis);

/// Rotation from Euler angles in degrees (pitch, yaw, roll): roll, then pitch, then yaw.
Quat euler(float pitch, float yaw, float roll);
inline Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }

/// Euler angles (pitch, yaw, roll) of a rotation, each in [0, 360).
Vec3 eulerAngles(Quat q);
/// eulerAngles(q).y and .z on their own, exactly as it computes them, for callers that
/// read only the heading or the roll every frame (each angle costs a trigonometric call).
float yawDegrees(Quat q);
float rollDegrees(Quat q);

/// An angle in degrees brought into [0, 360).
float wrap360(float degrees);

/// Rotation that looks along `forward` with `up` as the up hint.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);

/// Shortest rotation that turns direction `from` into direction `to`.
Quat fromToRotation(Vec3 from, Vec3 to);

/// Angle in degrees between two directions (0..180); 0 when either is zero.
float angle(Vec3 a, Vec3 b);

/// Angle in degrees between two rotations (0..180).
float angle(Quat a, Quat b);

/// Spherical interpolation with t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);

/// Linear interpolation with t clamped to [0, 1].
inline float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

/// Where `value` lies between a and b, clamped to [0, 1]; 0 when a equals b.
inline float inverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

/// Moves `current` toward `target` by at most `maxDelta`.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float moveTowards(float current, float target, float maxDelta);

/// -1 for negative values, +1 otherwise (also for 0), as the driving code expects.
inline float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

inline float length(Vec3 v) { return glm::length(v); }
inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
inline float dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
/// Unit vector along v; zero for a zero vector.
inline Vec3 normalized(Vec3 v) {
  float len = glm::length(v);
  if (len < 1e-12f) return Vec3(0);
  return v / len;
}

/// Rotates a vector by a rotation.
inline Vec3 rotate(Quat q, Vec3 v) { return q * v; }

/// Rounds to two decimals, halves to even (as the race completion is kept).
double roundTwoDecimalsHalfEven(double v);

}  // namespace math
}  // namespace engine
