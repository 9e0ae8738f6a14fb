#pragma once
// engine/physics internals: rays against a static triangle mesh of a few triangles (the
// water of a course is one plane of two). Bullet reaches such a mesh through its general
// concave path: a callback object, the mesh interface locked and read per triangle, a
// transform inverted per ray. This tests the same triangles Bullet's walk over the mesh's
// quantized tree reaches (by the plane crossing where that settles it, by the walk's own
// bounds tests where not) with the same triangle test, the triangles read once, so a ray
// reports exactly the fraction, normal and triangle that Bullet's own ray test reports.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine {

class SmallMeshRay {
 public:
  /// Meshes up to this many triangles take the direct path.
  static constexpr int kMostTriangles = 16;

  /// The direct path for `shape`, or null when the mesh is too large or its tree is not
  /// one the direct walk reads (not quantized).
  static std::unique_ptr<SmallMeshRay> tryFor(btBvhTriangleMeshShape& shape);

  /// What btCollisionWorld::rayTestSingle does for this mesh on `object` (whose shape it
  /// is): hits go to `result` as Bullet would hand them over.
  void cast(const btVector3& from, const btVector3& to, const btCollisionObject& object,
            btCollisionWorld::RayResultCallback& result) const;

 private:
  // Edge tests and the hit, for a ray crossing the triangle's plane at `point`
  // (`distance` along it, `distA` the start's height over the plane).
  void testTriangle(int part, int triangle, btScalar distA, btScalar distance, const btVector3& point,
                    const btCollisionObject& object, btCollisionWorld::RayResultCallback& result,
                    btScalar& hitFraction) const;
  // Whether Bullet's tree walk reaches the leaf `node` along the ray.
  bool treeMeets(int node, const btVector3& from, const btVector3& to) const;
  void prepare();

  // What Bullet's triangle test works out from the corners on every ray, worked out
  // once by the same arithmetic, so each value is the one it would get.
  struct Triangle {
    btVector3 corner[3];  // scaled as Bullet reads them
    btVector3 normal;     // edge cross product, not unit length
    btVector3 unitNormal;
    btScalar dist;        // of the plane along `normal`
    btScalar tolerance;   // how far inside an edge test may fail
  };

  // A leaf of the tree: its triangle, in the tree's order (which decides between equal hits).
  struct Leaf {
    int node;
    int part;
    int triangle;
  };

  btQuantizedBvh* bvh_ = nullptr;
  const btQuantizedBvhNode* nodes_ = nullptr;
  int nodeCount_ = 0;
  std::vector<btVector3> nodeBounds_;  // two per node: its quantized bounds, unquantized
  std::vector<Triangle> triangles_;    // by triangle index
  std::vector<Leaf> leaves_;           // in the tree's order
};

}  // namespace engine
