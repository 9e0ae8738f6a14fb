// The direct ray path of small static meshes must report what Bullet's own ray test
// reports, to the last bit: hit or miss, fraction, normal, point and triangle, for rays
// from above, from below, along edges and past the borders of the mesh.
#include "engine/physics/SmallMeshRay.h"
#include "physics/ClosestTriangleHit.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace engine;

namespace {

struct Answer {
  bool hit = false;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  int triangle = -1;
};

// What Bullet's closest-hit callback found, in the form our path reports it.
struct Closest : zktest::ClosestTriangleHit {
  using ClosestTriangleHit::ClosestTriangleHit;
  Answer answer() const {
    return {hasHit(), m_closestHitFraction, m_hitNormalWorld, m_hitPointWorld, hasHit() ? triangle : -1};
  }
};

struct MeshFixture {
  btTriangleMesh triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  btCollisionObject object;

  MeshFixture(const std::vector<btVector3>& corners, const btTransform& pose) {
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
      triangles.addTriangle(corners[i], corners[i + 1], corners[i + 2], false);
    shape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
    object.setCollisionShape(shape.get());
    object.setWorldTransform(pose);
  }

  Answer bullet(const btVector3& from, const btVector3& to) {
    Closest cb(from, to);
    btTransform a, b;
    a.setIdentity();
    a.setOrigin(from);
    b.setIdentity();
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, &object, shape.get(), object.getWorldTransform(), cb);
    return cb.answer();
  }

  Answer direct(const SmallMeshRay& ray, const btVector3& from, const btVector3& to) {
    Closest cb(from, to);
    ray.cast(from, to, object, cb);
    return cb.answer();
  }
};

std::vector<btVector3> plane(float sx, float sz) {
  const float x = sx / 2, z = sz / 2;
  return {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, z}, {x, 0, -z}};
}

std::vector<btVector3> wedge() {
  // A ramp: slope, two sides and the back, eight triangles.
  const btVector3 a(-2, 0, -3), b(2, 0, -3), c(2, 0, 3), d(-2, 0, 3), e(2, 1.5f, 3), f(-2, 1.5f, 3);
  return {a, f, e, a, e, b, a, d, f, b, e, c, d, c, e, d, e, f, a, b, c, a, c, d};
}

struct Case {
  const char* name;
  std::vector<btVector3> corners;
  btTransform pose;
  float spread;  // how far around the mesh the rays start
};

btTransform pose(btVector3 origin, btVector3 axis, float angle) {
  btTransform t;
  t.setIdentity();
  t.setOrigin(origin);
  if (angle != 0) t.setRotation(btQuaternion(axis.normalized(), angle));
  return t;
}

}  // namespace

TEST(SmallMeshRay, ReportsWhatBulletsRayTestReports) {
  const std::vector<Case> cases = {
      {"water plane", plane(600, 400), pose({0, 0, 0}, {0, 1, 0}, 0), 320},
      {"small raised plane", plane(6, 4), pose({10, 2, -5}, {0, 1, 0}, 0), 5},
      {"turned plane", plane(30, 20), pose({-4, 1, 7}, {1, 0.3f, 0.2f}, 0.7f), 20},
      {"wedge", wedge(), pose({3, 0, 1}, {0, 1, 0}, 2.1f), 5},
  };
  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshFixture mesh(c.corners, c.pose);
    const std::unique_ptr<SmallMeshRay> ray = SmallMeshRay::tryFor(*mesh.shape);
    ASSERT_NE(ray, nullptr);
    int hits = 0, misses = 0;
    for (int i = 0; i < 4000; ++i) {
      const btVector3 centre = c.pose.getOrigin();
      btVector3 from = centre + btVector3(uniform(-c.spread, c.spread), uniform(-3, 3), uniform(-c.spread, c.spread));
      btVector3 to = from + btVector3(uniform(-8, 8), uniform(-6, 6), uniform(-8, 8));
      if (i % 7 == 0) to = btVector3(from.x(), from.y() - uniform(0.5f, 6), from.z());  // straight down, as wheels cast
      if (i % 13 == 0) {  // straight through a corner
        const btVector3 corner = c.pose * c.corners[i % c.corners.size()];
        from = corner + btVector3(0, 1, 0);
        to = corner - btVector3(0, 1, 0);
      }
      const Answer want = mesh.bullet(from, to), got = mesh.direct(*ray, from, to);
      SCOPED_TRACE(i);
      ASSERT_EQ(got.hit, want.hit);
      (want.hit ? hits : misses)++;
      if (!want.hit) continue;
      EXPECT_EQ(got.fraction, want.fraction);
      EXPECT_EQ(got.triangle, want.triangle);
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(got.normal[k], want.normal[k]);
        EXPECT_EQ(got.point[k], want.point[k]);
      }
    }
    // Both outcomes are well represented, so the comparison means something.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
  }
}

// Just past the outer border a ray can still hit within the edge tolerance, but only if
// it meets the mesh's tree bounds: straight down it does not, slanting in from inside
// the bounds it may. Both must come out as in Bullet.
TEST(SmallMeshRaySemantics, RaysPastTheBorderFollowTheTreeBounds) {
  MeshFixture mesh(plane(600, 400), pose({0, 0, 0}, {0, 1, 0}, 0));
  const std::unique_ptr<SmallMeshRay> ray = SmallMeshRay::tryFor(*mesh.shape);
  ASSERT_NE(ray, nullptr);
  struct Ray {
    btVector3 from, to;
  };
  std::vector<Ray> rays;
  for (float past : {-0.01f, 0.001f, 0.005f, 0.02f, 0.04f, 0.08f}) {
    const float x = 300 + past;
    rays.push_back({{x, 1, 10}, {x, -1, 10}});                                  // straight down
    rays.push_back({{x - 0.3f, 0.0005f, -20}, {x + 0.1f, -0.0005f / 3, -20}});  // shallow, from inside
    rays.push_back({{x - 4, 0.002f, 7}, {x + 1, -0.0005f, 7}});                 // longer and shallower
    rays.push_back({{x + 0.2f, -0.001f, 3}, {x - 0.4f, 0.002f, 3}});            // from below, inwards
  }
  int hits = 0;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    SCOPED_TRACE(i);
    const Answer want = mesh.bullet(rays[i].from, rays[i].to), got = mesh.direct(*ray, rays[i].from, rays[i].to);
    ASSERT_EQ(got.hit, want.hit);
    hits += want.hit;
    if (!want.hit) continue;
    EXPECT_EQ(got.fraction, want.fraction);
    EXPECT_EQ(got.triangle, want.triangle);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(got.normal[k], want.normal[k]);
  }
  EXPECT_GT(hits, 0);
  EXPECT_LT(hits, static_cast<int>(rays.size()));
}

TEST(SmallMeshRay, ANearerHitAlreadyFoundIsKept) {
  MeshFixture mesh(plane(10, 10), pose({0, 0, 0}, {0, 1, 0}, 0));
  const std::unique_ptr<SmallMeshRay> ray = SmallMeshRay::tryFor(*mesh.shape);
  ASSERT_NE(ray, nullptr);
  Closest cb(btVector3(1, 2, 1), btVector3(1, -2, 1));
  cb.m_closestHitFraction = 0.25f;  // something nearer than the plane (at 0.5)
  ray->cast(cb.m_rayFromWorld, cb.m_rayToWorld, mesh.object, cb);
  EXPECT_FALSE(cb.hasHit());
  EXPECT_EQ(cb.m_closestHitFraction, 0.25f);
  cb.m_closestHitFraction = 1;
  ray->cast(cb.m_rayFromWorld, cb.m_rayToWorld, mesh.object, cb);
  ASSERT_TRUE(cb.hasHit());
  EXPECT_FLOAT_EQ(cb.m_closestHitFraction, 0.5f);
}

TEST(SmallMeshRay, LargeMeshesKeepBulletsPath) {
  std::vector<btVector3> many;
  for (int i = 0; i <= SmallMeshRay::kMostTriangles; ++i) {
    const std::vector<btVector3> p = plane(1, 1);
    for (const btVector3& v : p) many.push_back(v + btVector3(static_cast<float>(i) * 2, 0, 0));
  }
  MeshFixture large(many, pose({0, 0, 0}, {0, 1, 0}, 0));
  EXPECT_EQ(SmallMeshRay::tryFor(*large.shape), nullptr);
  many.resize(SmallMeshRay::kMostTriangles * 3);
  MeshFixture small(many, pose({0, 0, 0}, {0, 1, 0}, 0));
  EXPECT_NE(SmallMeshRay::tryFor(*small.shape), nullptr);
}
