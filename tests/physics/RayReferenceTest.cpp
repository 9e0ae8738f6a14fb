// Our ray walk takes shortcuts where Bullet's own world ray test is general: small static
// meshes (the water) are tested directly, the children of a body are found through their
// stored bounds, boxes are solved exactly. Over a small course of water, banks and bodies
// of several colliders (some moved on the body after they were made) both must report
// the same first hit: to the bit on the water, within Bullet's search tolerance on boxes.
#include "engine/physics/BulletWorld.h"
#include "physics/ClosestTriangleHit.h"
#include "physics/PhysicsScene.h"

#include <random>

using namespace engine;

namespace {

struct Reference {
  bool hit = false;
  ColliderRecord* collider = nullptr;
  btScalar fraction = 1;
  btVector3 point{0, 0, 0};
};

Reference bulletsOwn(BulletWorld& world, Vec3 from, Vec3 to) {
  zktest::ClosestTriangleHit cb(toBt(from), toBt(to));
  world.dynamics().rayTest(toBt(from), toBt(to), cb);
  Reference r;
  if (!cb.hasHit()) return r;
  r.hit = true;
  r.collider = colliderOf(cb.m_collisionObject, cb.triangle);
  r.fraction = cb.m_closestHitFraction;
  r.point = cb.m_hitPointWorld;
  return r;
}

}  // namespace

TEST(RayReference, OurWalkReportsWhatBulletsWorldRayTestReports) {
  zktest::PhysicsScene w;
  std::mt19937 rng(424242);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  w.water({120, 1, 120});
  for (int i = 0; i < 40; ++i) {
    Object* bank = w.box("Bank", {uniform(-50, 50), uniform(0, 2), uniform(-50, 50)},
                         {uniform(0.5f, 6), uniform(0.5f, 3), uniform(0.5f, 10)});
    bank->transform().setRotation(math::euler({0, uniform(0, 360), 0}));
  }
  std::vector<Object*> parts, hulls;
  for (int i = 0; i < 10; ++i) {
    // A boat-like body: a hull and parts on child objects, some turned.
    Object* hull = w.box("Hull", {uniform(-40, 40), 1, uniform(-40, 40)}, {2, 1, 5}, 300);
    hull->transform().setRotation(math::euler({0, uniform(0, 360), 0}));
    hulls.push_back(hull);
    for (int k = 0; k < 3; ++k) {
      Object* part = w.box("Part", {0, 0, 0}, {0.6f, 0.8f, 1.2f}, 0, 0, hull);
      part->transform().setLocalPosition({uniform(-1, 1), uniform(0.2f, 1), uniform(-2, 2)});
      part->transform().setLocalRotation(math::euler({uniform(-30, 30), uniform(0, 360), 0}));
      parts.push_back(part);
    }
  }
  w.steps(2);
  for (std::size_t i = 0; i < parts.size(); i += 2)  // moved on their bodies after the start
    parts[i]->transform().setLocalPosition(parts[i]->transform().localPosition() + Vec3{0.3f, 0, -0.4f});
  w.steps(1);

  auto& world = dynamic_cast<BulletWorld&>(w.physics());
  int hits = 0, bodyHits = 0, waterHits = 0, boxHits = 0, skims = 0, farOff = 0;
  for (int i = 0; i < 4000; ++i) {
    const Vec3 from{uniform(-55, 55), uniform(3, 8), uniform(-55, 55)};
    Vec3 to = from + Vec3{uniform(-15, 15), uniform(-10, -2), uniform(-15, 15)};
    if (i % 3 == 0) {  // at a body, past it
      const Vec3 at = hulls[i % hulls.size()]->transform().position() + Vec3{uniform(-2, 2), uniform(-1, 1), uniform(-3, 3)};
      to = from + (at - from) * 1.5f;
    }
    RayQuery q;
    RayResult ours;
    const bool hit = world.castRay(from, to, q, ours);
    const Reference want = bulletsOwn(world, from, to);
    SCOPED_TRACE(i);
    const float length = glm::length(to - from);
    if (hit != want.hit || (hit && ours.collider != want.collider)) {
      // Bullet's convex cast ends within centimetres of a box, and now and then calls a
      // ray skimming one a hit; ours then goes on to what lies behind.
      ASSERT_TRUE(want.hit);
      EXPECT_LE(want.fraction, hit ? ours.fraction : 1.0f);
      ++skims;
      continue;
    }
    if (!hit) continue;
    ++hits;
    bodyHits += ours.collider->body != nullptr;
    const bool water = ours.collider->collider->object().name() == "Water";
    waterHits += water;
    if (water) {  // meshes take Bullet's own arithmetic
      EXPECT_EQ(ours.fraction, want.fraction);
      EXPECT_EQ(ours.point, toVec(want.point));
    } else {  // boxes are solved exactly, where Bullet's search stops a little short
      // (by up to a centimetre off the surface, longer along a slanting ray; seldom more).
      EXPECT_GE(ours.fraction, want.fraction - 1e-6f);
      const float slant = -glm::dot(ours.normal, to - from) / length;
      farOff += (ours.fraction - want.fraction) * length * slant > 0.011f;
      ++boxHits;
    }
  }
  // Every kind of target was met often enough to count, and skims are rare.
  EXPECT_GT(bodyHits, 100);
  EXPECT_GT(waterHits, 1000);
  EXPECT_GT(hits - bodyHits - waterHits, 200);
  EXPECT_LT(skims, 40);
  EXPECT_LE(farOff, boxHits / 50);
}
