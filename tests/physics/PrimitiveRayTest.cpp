// Rays against boxes and spheres are solved exactly instead of by Bullet's convex cast.
// Over many random rays (through the shape, past it, grazing it, starting inside it,
// stopping short of it) ours must land on the surface, and agree with Bullet on hit or
// miss and on the hit within the tolerance of Bullet's iterative search.
#include "engine/physics/PrimitiveRay.h"
#include "physics/ClosestTriangleHit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>

using namespace engine;

namespace {

// Bullet's convex cast stops once the ray is this close to the shape.
constexpr btScalar kBulletTolerance = 0.01f;

struct Answer {
  bool hit = false;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
  int child = -1;
};

Answer answerOf(const zktest::ClosestTriangleHit& cb) {
  return {cb.hasHit(), cb.m_closestHitFraction, cb.m_hitNormalWorld, cb.triangle};
}

btTransform pose(btVector3 euler, btVector3 origin) {
  btQuaternion q;
  q.setEulerZYX(euler.z(), euler.y(), euler.x());
  return btTransform(q, origin);
}

struct Shape {
  const char* name;
  std::function<std::unique_ptr<btConvexShape>(btScalar grow)> make;  // grown by `grow` all round
  btTransform place;
  btVector3 reach;  // the half extents of its bounds in its own frame
  float offShare;   // the share of hits where Bullet's search may end well off ours
};

std::unique_ptr<btConvexShape> box(btVector3 half, btScalar margin, btScalar grow) {
  auto b = std::make_unique<btBoxShape>(half + btVector3(grow, grow, grow));
  b->setMargin(margin);
  return b;
}

struct Fixture {
  const Shape& shape;
  // Grown by as far off as Bullet's search has been seen to end.
  std::unique_ptr<btConvexShape> exact = shape.make(0), grown = shape.make(kBulletTolerance * 15);
  btCollisionObject object;

  explicit Fixture(const Shape& s) : shape(s) {
    object.setCollisionShape(exact.get());
    object.setWorldTransform(shape.place);
  }

  Answer bullet(const btVector3& from, const btVector3& to) {
    zktest::ClosestTriangleHit cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &object, exact.get(), shape.place, cb);
    return answerOf(cb);
  }

  Answer ours(const btConvexShape& s, const btVector3& from, const btVector3& to) {
    zktest::ClosestTriangleHit cb(from, to);
    PrimitiveRay::cast(s, shape.place.invXform(from), shape.place.invXform(to), shape.place.getBasis(), nullptr, object,
                       -1, cb);
    return answerOf(cb);
  }

  // Near an edge or corner of a box the two normals may differ (Bullet's leans towards
  // the faces it came close to). `p` is in the shape's frame.
  bool nearEdge(const btVector3& p) const {
    if (exact->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape&>(*exact).getHalfExtentsWithMargin();
    int onFaces = 0;
    for (int i = 0; i < 3; ++i) onFaces += half[i] - std::fabs(p[i]) < 4 * kBulletTolerance;
    return onFaces >= 2;
  }

  // How far `p` (in the shape's frame, near the surface) lies off the surface.
  btScalar surfaceDistance(const btVector3& p) const {
    if (exact->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
      return p.length() - static_cast<const btSphereShape&>(*exact).getRadius();
    const btVector3 half = static_cast<const btBoxShape&>(*exact).getHalfExtentsWithMargin();
    btScalar out = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) out = std::max(out, std::fabs(p[i]) - half[i]);
    return out;
  }
};

const Shape kShapes[] = {
    {"cube", [](btScalar g) { return box({1, 1, 1}, 0.04f, g); }, pose({0, 0, 0}, {0, 0, 0}), {1, 1, 1}, 0.005f},
    {"turned plank", [](btScalar g) { return box({3, 0.1f, 0.5f}, 0.02f, g); }, pose({0.3f, 1.1f, -0.2f}, {4, 1, -2}),
     {3, 0.1f, 0.5f}, 0.02f},
    {"long wall", [](btScalar g) { return box({20, 2, 0.5f}, 0.04f, g); }, pose({0, 2.5f, 0}, {-30, 2, 50}),
     {20, 2, 0.5f}, 0.1f},
    {"buoy", [](btScalar g) { return std::make_unique<btSphereShape>(0.6f + g); }, pose({0, 0, 0}, {1, 0.2f, 3}),
     {0.6f, 0.6f, 0.6f}, 0.002f},
    {"turned ball", [](btScalar g) { return std::make_unique<btSphereShape>(4 + g); }, pose({1, 2, 3}, {-7, 3, 11}),
     {4, 4, 4}, 0.002f},
};

}  // namespace

TEST(PrimitiveRay, AgreesWithBulletsConvexCastOnRandomRays) {
  std::mt19937 rng(7070);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto onSphere = [&] {
    btVector3 v;
    do v = {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
    while (v.length2() > 1 || v.length2() < 1e-4f);
    return v.normalized();
  };
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    Fixture f(s);
    const btVector3 centre = s.place.getOrigin();
    const btScalar size = s.reach.length();
    // A point of the shape's bounds, `share` of the way out from the centre on each axis.
    auto within = [&](float share) {
      const btVector3 p(uniform(-share, share), uniform(-share, share), uniform(-share, share));
      return s.place * (p * s.reach);
    };
    int rays = 0, hits = 0, misses = 0, inside = 0, skims = 0, farOff = 0;
    for (int i = 0; i < 4000; ++i) {
      btVector3 from, to;
      const int kind = i % 4;
      if (kind == 0) {  // from outside at a point near the shape, on past it
        from = centre + onSphere() * uniform(1.5f, 6) * size;
        to = from + (within(1.3f) - from) * uniform(1, 3);
      } else if (kind == 1) {  // grazing: along the surface's tangent, a few tolerances off it
        // A point on the surface (in the shape's frame), its outward normal and a tangent.
        btVector3 p = s.reach * btVector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)), out(0, 0, 0);
        if (f.exact->getShapeType() == BOX_SHAPE_PROXYTYPE) {
          const int face = i % 3;
          out[face] = p[face] < 0 ? -1 : 1;
          p[face] = out[face] * s.reach[face];
        } else {
          out = onSphere();
          p = out * s.reach.x();
        }
        btVector3 along = onSphere();
        along = (along - out * along.dot(out)).normalized();
        const btVector3 aim = s.place * (p + out * uniform(-3, 3) * kBulletTolerance);
        const btVector3 worldAlong = s.place.getBasis() * along;
        from = aim - worldAlong * (2 * size + 1);
        to = aim + worldAlong * (2 * size + 1);
      } else if (kind == 2) {  // starting inside, out through the surface
        from = within(0.5f);
        to = from + onSphere() * 3 * size;
      } else {  // stopping near the surface, short or just past
        from = centre + onSphere() * uniform(2, 4) * size;
        to = from + (centre - from) * uniform(0.3f, 0.9f);
      }
      SCOPED_TRACE(i);
      const Answer want = f.bullet(from, to), got = f.ours(*f.exact, from, to);
      ++rays;
      if (got.hit != want.hit) {
        // Bullet's search can end on a point near the shape (out of steps, or on a flat
        // simplex) and call it a hit; it never misses what the shape holds.
        EXPECT_TRUE(want.hit);
        EXPECT_TRUE(f.ours(*f.grown, from, to).hit);  // only ever a ray skimming the surface
        ++skims;
        continue;
      }
      if (!got.hit) {
        ++misses;
        inside += kind == 2;
        continue;
      }
      ++hits;
      // Ours lies on the surface, with the surface's normal, facing the ray.
      const btVector3 point = from.lerp(to, got.fraction), local = s.place.invXform(point);
      EXPECT_NEAR(f.surfaceDistance(local), 0, 2e-6f * size);
      EXPECT_EQ(got.child, -1);
      EXPECT_NEAR(got.normal.length(), 1, 1e-5f);
      EXPECT_LT(got.normal.dot(to - from), 0);
      // Bullet stops short of the surface by up to its tolerance (longer along a slanting
      // ray), and its normal is the search direction of its last step: both are close to
      // ours nearly always; on long or thin boxes its search now and then ends well off.
      const btScalar length = (to - from).length();
      const btScalar slant = -got.normal.dot(to - from) / length;
      const btScalar gap = (got.fraction - want.fraction) * length;
      EXPECT_GE(gap, -1e-5f * length);  // never beyond ours
      if (gap * slant > kBulletTolerance * 1.1f) ++farOff;
      if (!f.nearEdge(local) && got.normal.dot(want.normal) < 0.98f) ++farOff;
    }
    SCOPED_TRACE(testing::Message() << "hits " << hits << " misses " << misses << " inside " << inside << " skims "
                                    << skims << " far off " << farOff);
    // Every kind of ray was met often enough to count.
    EXPECT_GT(hits, 800);
    EXPECT_GT(misses, 800);
    EXPECT_GT(inside, 900);
    EXPECT_LT(skims, rays / 12);  // grazing rays are a quarter of all
    EXPECT_LE(farOff, s.offShare * hits);
  }
}

TEST(PrimitiveRay, SolvesSimpleCasesExactly) {
  struct Case {
    const char* name;
    bool sphere;
    btVector3 from, to;
    bool hit;
    btScalar t;
    btVector3 normal;
  };
  const Case cases[] = {
      {"box from above", false, {0.2f, 5, 0.3f}, {0.2f, -5, 0.3f}, true, 0.4f, {0, 1, 0}},
      {"box from -x", false, {-4, 0.5f, 0}, {0, 0.5f, 0}, true, 0.75f, {-1, 0, 0}},
      {"box, slanted, enters through +z", false, {0.5f, 0, 6}, {0, 0, -4}, true, 0.5f, {0, 0, 1}},
      {"box, parallel outside a slab", false, {-5, 1.5f, 0}, {5, 1.5f, 0}, false, 0, {}},
      {"box, starting inside", false, {0, 0, 0}, {0, 9, 0}, false, 0, {}},
      {"box, stopping short", false, {0, 5, 0}, {0, 1.5f, 0}, false, 0, {}},
      {"box, pointing away", false, {0, 5, 0}, {0, 9, 0}, false, 0, {}},
      {"sphere head on", true, {0, 0, -3}, {0, 0, 3}, true, 1.0f / 3, {0, 0, -1}},
      {"sphere off centre", true, {0.6f, -5, 0}, {0.6f, 5, 0}, true, 0.42f, {0.6f, -0.8f, 0}},
      {"sphere passing by", true, {1.2f, -5, 0}, {1.2f, 5, 0}, false, 0, {}},
      {"sphere, starting inside", true, {0, 0.5f, 0}, {0, 5, 0}, false, 0, {}},
      {"sphere, stopping short", true, {0, 0, -3}, {0, 0, -1.5f}, false, 0, {}},
      {"sphere behind", true, {0, 0, 3}, {0, 0, 6}, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    btScalar t = -1;
    btVector3 normal(0, 0, 0);
    const bool hit = c.sphere ? PrimitiveRay::sphereEntry(1, c.from, c.to, t, normal)
                              : PrimitiveRay::boxEntry({1, 1, 1}, c.from, c.to, t, normal);
    ASSERT_EQ(hit, c.hit);
    if (!hit) continue;
    EXPECT_NEAR(t, c.t, 1e-6f);
    EXPECT_NEAR(normal.distance(c.normal), 0, 1e-6f);
  }
}

TEST(PrimitiveRay, NamesTheChildAndTurnsTheNormalIntoTheWorld) {
  btBoxShape shape({1, 2, 1});
  btCollisionObject object;
  const btTransform body = pose({0, SIMD_HALF_PI, 0}, {10, 0, 0});  // a quarter turn about y
  const btTransform child = pose({0, 0, 0}, {0, 0, 3});
  const btVector3 from(20, 0, 0), to(0, 0, 0);  // along -x, at the child 3 m out along the body's z
  const btTransform place = body * child;
  zktest::ClosestTriangleHit cb(from, to);
  ASSERT_TRUE(PrimitiveRay::cast(shape, child.invXform(body.invXform(from)), child.invXform(body.invXform(to)),
                                 body.getBasis(), &child.getBasis(), object, 2, cb));
  EXPECT_EQ(cb.triangle, 2);
  EXPECT_EQ(cb.m_collisionObject, &object);
  // The child's centre is at x = 13, its face towards the ray at x = 14.
  EXPECT_NEAR(place.getOrigin().x(), 13, 1e-5f);
  EXPECT_NEAR(cb.m_closestHitFraction, 0.3f, 1e-6f);
  EXPECT_NEAR(cb.m_hitNormalWorld.distance(btVector3(1, 0, 0)), 0, 1e-5f);
  // A second, farther hit is not reported over the nearer one.
  zktest::ClosestTriangleHit nearer(from, to);
  nearer.m_closestHitFraction = 0.2f;
  EXPECT_FALSE(PrimitiveRay::cast(shape, child.invXform(body.invXform(from)), child.invXform(body.invXform(to)),
                                  body.getBasis(), &child.getBasis(), object, 2, nearer));
}
