#include "engine/physics/SmallMeshRay.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

std::unique_ptr<SmallMeshRay> SmallMeshRay::tryFor(btBvhTriangleMeshShape& shape) {
  btStridingMeshInterface* mesh = shape.getMeshInterface();
  btQuantizedBvh* bvh = shape.getOptimizedBvh();
  if (!mesh || !bvh || !bvh->isQuantized() || mesh->getNumSubParts() != 1) return nullptr;
  const btQuantizedBvhNode* nodes = &bvh->getQuantizedNodeArray()[0];
  const int nodeCount = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();

  const unsigned char* vertexBase = nullptr;
  const unsigned char* indexBase = nullptr;
  int vertexCount = 0, stride = 0, indexStride = 0, faces = 0;
  PHY_ScalarType vertexType, indexType;
  mesh->getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, stride, &indexBase, indexStride, faces,
                                         indexType, 0);
  std::unique_ptr<SmallMeshRay> ray;
  if (faces <= kMostTriangles && vertexType == PHY_FLOAT && indexType == PHY_INTEGER) {
    ray.reset(new SmallMeshRay);
    ray->bvh_ = bvh;
    ray->nodes_ = nodes;
    ray->nodeCount_ = nodeCount;
    ray->triangles_.resize(static_cast<std::size_t>(faces));
    const btVector3& scaling = mesh->getScaling();
    for (int t = 0; t < faces; ++t) {
      const auto* index = reinterpret_cast<const unsigned int*>(indexBase + t * indexStride);
      for (int j = 2; j >= 0; --j) {
        const auto* v = reinterpret_cast<const float*>(vertexBase + index[j] * stride);
        ray->triangles_[t].corner[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
      }
    }
    ray->prepare();
    for (int i = 0; i < nodeCount; ++i)
      if (nodes[i].isLeafNode())
        ray->leaves_.push_back({i, nodes[i].getPartId(), nodes[i].getTriangleIndex()});
  }
  mesh->unLockReadOnlyVertexBase(0);
  return ray;
}

void SmallMeshRay::prepare() {
  nodeBounds_.resize(static_cast<std::size_t>(nodeCount_) * 2);
  for (int i = 0; i < nodeCount_; ++i) {
    nodeBounds_[2 * i] = bvh_->unQuantize(nodes_[i].m_quantizedAabbMin);
    nodeBounds_[2 * i + 1] = bvh_->unQuantize(nodes_[i].m_quantizedAabbMax);
  }
  // Bullet's ray-triangle set-up, step for step, so that every rounding falls the same way.
  for (Triangle& t : triangles_) {
    const btVector3 v10 = t.corner[1] - t.corner[0];
    const btVector3 v20 = t.corner[2] - t.corner[0];
    t.normal = v10.cross(v20);
    t.dist = t.corner[0].dot(t.normal);
    t.tolerance = t.normal.length2();
    t.tolerance *= btScalar(-0.0001);
    t.unitNormal = t.normal;
    t.unitNormal.normalize();
  }
}

void SmallMeshRay::cast(const btVector3& worldFrom, const btVector3& worldTo, const btCollisionObject& object,
                        btCollisionWorld::RayResultCallback& result) const {
  // The ray in the mesh's frame, as the concave ray test puts it.
  const btTransform toLocal = object.getWorldTransform().inverse();
  const btVector3 from = toLocal * worldFrom;
  const btVector3 to = toLocal * worldTo;
  btScalar hitFraction = result.m_closestHitFraction;

  // Bullet tests the triangles whose tree bounds the ray meets. A ray that crosses a
  // triangle's plane at a point inside that triangle's leaf bounds meets them (and every
  // bound above them), so the walk's slab tests are needed only for a crossing outside,
  // where a hit can still fall within the edge tolerance. Most rays are settled by the
  // plane test alone: the water is a plane of two triangles.
  for (const Leaf& leaf : leaves_) {
    const Triangle& tri = triangles_[leaf.triangle];
    btScalar distA = tri.normal.dot(from);
    distA -= tri.dist;
    btScalar distB = tri.normal.dot(to);
    distB -= tri.dist;
    if (distA * distB >= btScalar(0)) continue;  // both ends on one side: the triangle test fails too
    const btScalar distance = distA / (distA - distB);
    if (!(distance < hitFraction)) continue;
    btVector3 point;
    point.setInterpolate3(from, to, distance);
    const btVector3* bounds = &nodeBounds_[2 * leaf.node];
    const bool inside = point.x() >= bounds[0].x() && point.x() <= bounds[1].x() && point.y() >= bounds[0].y() &&
                        point.y() <= bounds[1].y() && point.z() >= bounds[0].z() && point.z() <= bounds[1].z();
    if (inside || treeMeets(leaf.node, from, to))
      testTriangle(leaf.part, leaf.triangle, distA, distance, point, object, result, hitFraction);
  }
}

bool SmallMeshRay::treeMeets(int leafNode, const btVector3& from, const btVector3& to) const {
  // The tree walk's tests on the way down to `leafNode`: quantized bounds first, then the
  // ray's slab test, as Bullet's walk does them.
  btVector3 dir = to - from;
  dir.normalize();
  const btScalar lambdaMax = dir.dot(to - from);
  for (int i = 0; i < 3; ++i) dir[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
  const unsigned sign[3] = {dir[0] < 0, dir[1] < 0, dir[2] < 0};
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  unsigned short qlo[3], qhi[3];
  bvh_->quantizeWithClamp(qlo, lo, 0);
  bvh_->quantizeWithClamp(qhi, hi, 1);
  auto meets = [&](int i) {
    const btQuantizedBvhNode& node = nodes_[i];
    if (!testQuantizedAabbAgainstQuantizedAabb(qlo, qhi, node.m_quantizedAabbMin, node.m_quantizedAabbMax)) return false;
    btScalar param = 1;
    return btRayAabb2(from, dir, sign, &nodeBounds_[2 * i], param, 0, lambdaMax);
  };
  // A node is above the leaf when the leaf lies before its escape; the leaf is reached
  // only if every such node is met.
  for (int i = 0; i < leafNode;) {
    if (nodes_[i].isLeafNode()) {
      ++i;
    } else if (i + nodes_[i].getEscapeIndex() <= leafNode) {
      i += nodes_[i].getEscapeIndex();  // a subtree that ends before the leaf
    } else {
      if (!meets(i)) return false;  // a node above the leaf
      ++i;
    }
  }
  return meets(leafNode);
}

void SmallMeshRay::testTriangle(int part, int triangle, btScalar distA, btScalar distance, const btVector3& point,
                                const btCollisionObject& object, btCollisionWorld::RayResultCallback& result,
                                btScalar& hitFraction) const {
  // The rest of Bullet's ray-triangle test, step for step, so that every rounding falls
  // the same way; the plane crossing is the caller's.
  const Triangle& tri = triangles_[triangle];
  if ((result.m_flags & btTriangleRaycastCallback::kF_FilterBackfaces) != 0 && distA <= btScalar(0)) return;
  const btVector3& vert0 = tri.corner[0];
  const btVector3& vert1 = tri.corner[1];
  const btVector3& vert2 = tri.corner[2];
  const btVector3& normal = tri.normal;
  // A little tolerance, scaled with the triangle, so that a ray along an edge still hits.
  const btScalar tolerance = tri.tolerance;
  const btVector3 v0p = vert0 - point;
  const btVector3 v1p = vert1 - point;
  if (!(btScalar(v0p.cross(v1p).dot(normal)) >= tolerance)) return;
  const btVector3 v2p = vert2 - point;
  if (!(btScalar(v1p.cross(v2p).dot(normal)) >= tolerance)) return;
  if (!(btScalar(v2p.cross(v0p).dot(normal)) >= tolerance)) return;
  btVector3 unit = tri.unitNormal;
  // Hit from behind: the normal faces the ray unless the caller asked otherwise.
  if ((result.m_flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) == 0 && distA <= btScalar(0)) unit = -unit;

  btCollisionWorld::LocalShapeInfo info;
  info.m_shapePart = part;
  info.m_triangleIndex = triangle;
  const btVector3 worldNormal = object.getWorldTransform().getBasis() * unit;
  btCollisionWorld::LocalRayResult hit(&object, &info, worldNormal, distance);
  hitFraction = result.addSingleResult(hit, true);
}

}  // namespace engine
