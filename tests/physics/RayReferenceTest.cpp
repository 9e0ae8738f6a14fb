// Our ray walk takes shortcuts where Bullet's own world ray test is general: small static
// meshes (the water) are tested directly, the children of a body are found through their
// stored bounds. Over a small course of water, banks and bodies of several colliders
// (some moved on the body after they were made) both must report the same first hit.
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
  int hits = 0, bodyHits = 0, waterHits = 0;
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
    ASSERT_EQ(hit, want.hit);
    if (!hit) continue;
    ++hits;
    bodyHits += ours.collider->body != nullptr;
    waterHits += ours.collider->collider->object().name() == "Water";
    EXPECT_EQ(ours.collider, want.collider);
    EXPECT_EQ(ours.fraction, want.fraction);
    EXPECT_EQ(ours.point, toVec(want.point));
  }
  // Every kind of target was met often enough to count.
  EXPECT_GT(bodyHits, 100);
  EXPECT_GT(waterHits, 1000);
  EXPECT_GT(hits - bodyHits - waterHits, 200);
}
