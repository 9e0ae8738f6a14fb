#pragma once
// engine/physics internals: the game's vectors and rotations as Bullet's, and back. The
// game's left-handed frame is only numbers to Bullet, so nothing is mirrored.
#include "engine/math/Math.h"

#include <LinearMath/btTransform.h>

namespace engine {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace engine
