#pragma once
// Bullet's closest-hit ray callback that also notes which triangle of a mesh was hit
// (-1 for shapes without triangles), so our own ray paths can be compared with Bullet's.
#include <btBulletCollisionCommon.h>

namespace zktest {

struct ClosestTriangleHit : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  int triangle = -1;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

}  // namespace zktest
