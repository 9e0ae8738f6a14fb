#pragma once
// Position, rotation and scale of an object, local to its parent, with the world pose
// computed on demand and cached until the object or one of its parents moves.
#include "engine/math/Math.h"

namespace engine {

class Object;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  /// Local Euler angles (pitch, yaw, roll) in [0, 360).
  Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(math::euler(e)); }

  /// World pose.
  Vec3 position() const {
    if (dirty_) refresh();
    return Vec3(world_[3]);
  }
  Quat rotation() const {
    if (dirty_) refresh();
    return worldRotation_;
  }
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setPositionAndRotation(Vec3 p, Quat q);
  Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
  void setEulerAngles(Vec3 e) { setRotation(math::euler(e)); }

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }

  /// Rotates by `degrees` about `axis` given in the object's own frame (Self) or the world's.
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  /// Rotates by Euler angles in degrees, in the object's own frame.
  void rotate(Vec3 eulerDegrees);
  /// Turns the object so that its forward axis points at `target`.
  void lookAt(Vec3 target, Vec3 up = math::kUp);

  Vec3 transformPoint(Vec3 p) const;
  Vec3 inverseTransformPoint(Vec3 p) const;
  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  /// Local-to-world matrix (cached).
  const Mat4& localToWorld() const;

  /// Bumped on every write of this transform by game code (not by physics write-back).
  unsigned writeCount() const { return writeCount_; }

  /// Physics writes the simulated pose back through this, without notifying itself.
  void setWorldPoseFromPhysics(Vec3 p, Quat q);

 private:
  friend class Object;
  void markDirty();
  void written();
  void refresh() const;         // position and rotation
  void refreshColumns() const;  // and the rest of the matrix

  Object& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  // World-to-local, kept while the world pose stands: a boat's driver, its rider and
  // its attached parts all map points into it within the same step.
  mutable Mat4 inverse_{1};
  mutable bool dirty_ = true;
  mutable bool columnsStale_ = true;
  mutable bool inverseStale_ = true;
  unsigned writeCount_ = 0;
};

}  // namespace engine
