#include "engine/core/Transform.h"

#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::markDirty() {
  if (dirty_) return;  // children of a dirty transform are dirty already
  dirty_ = true;
  for (Object* c : owner_.children()) c->transform().markDirty();
}

void Transform::written() {
  ++writeCount_;
  owner_.transformWritten();
}

void Transform::refresh() const {
  if (!dirty_) return;
  // Position and rotation only: most transforms refreshed in a physics step are a boat's
  // wheels and parts, read for where they are and which way they face. The matrix's
  // other columns follow on demand (refreshColumns), computed the same way.
  if (Object* p = owner_.parent()) {
    // The local matrix's last row is (0, 0, 0, 1), so the parent's translation column
    // only enters the translation.
    const Mat4& pw = p->transform().localToWorld();
    world_[3] = pw[0] * localPosition_.x + pw[1] * localPosition_.y + pw[2] * localPosition_.z + pw[3];
    worldRotation_ = glm::normalize(p->transform().rotation() * localRotation_);
  } else {
    world_[3] = Vec4(localPosition_, 1);
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
  columnsStale_ = true;
  inverseStale_ = true;
}

void Transform::refreshColumns() const {
  refresh();
  if (!columnsStale_) return;
  // Rotation * scale, written out: the products with the identity parts of those
  // matrices only ever add zeros.
  Mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  if (Object* p = owner_.parent()) {
    const Mat4& pw = p->transform().localToWorld();
    for (int c = 0; c < 3; ++c) world_[c] = pw[0] * local[c].x + pw[1] * local[c].y + pw[2] * local[c].z;
  } else {
    for (int c = 0; c < 3; ++c) world_[c] = local[c];
  }
  columnsStale_ = false;
}

const Mat4& Transform::localToWorld() const {
  refreshColumns();
  return world_;
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markDirty();
  written();
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  markDirty();
  written();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
  written();
}

Vec3 Transform::lossyScale() const {
  refreshColumns();
  return {glm::length(Vec3(world_[0])), glm::length(Vec3(world_[1])), glm::length(Vec3(world_[2]))};
}

void Transform::setPosition(Vec3 p) {
  if (Object* parent = owner_.parent())
    localPosition_ = parent->transform().inverseTransformPoint(p);
  else
    localPosition_ = p;
  markDirty();
  written();
}

void Transform::setRotation(Quat q) {
  if (Object* parent = owner_.parent())
    localRotation_ = glm::normalize(glm::inverse(parent->transform().rotation()) * q);
  else
    localRotation_ = glm::normalize(q);
  markDirty();
  written();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  if (Object* parent = owner_.parent()) {
    localPosition_ = parent->transform().inverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent->transform().rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  markDirty();
  written();
}

void Transform::setWorldPoseFromPhysics(Vec3 p, Quat q) {
  if (Object* parent = owner_.parent()) {
    localPosition_ = parent->transform().inverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent->transform().rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  markDirty();
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  Quat r = math::angleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotate(Vec3 e) { setLocalRotation(localRotation_ * math::euler(e)); }

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  if (glm::length(d) < 1e-9f) return;
  setRotation(math::lookRotation(d, up));
}

Vec3 Transform::transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1)); }

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
  refreshColumns();
  if (inverseStale_) {
    inverse_ = glm::inverse(world_);
    inverseStale_ = false;
  }
  return Vec3(inverse_ * Vec4(p, 1));
}

}  // namespace engine
