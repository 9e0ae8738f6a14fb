// Rays find static scenery through a grid and moving bodies through their bounds; the
// broadphase tree is the reference: over a random course both must report the same hit,
// also after scenery is moved, added or disabled between two rays.
#include "engine/physics/BulletWorld.h"
#include "physics/PhysicsScene.h"

#include <random>

using namespace engine;

namespace {

struct Course {
  zktest::PhysicsScene w;
  std::mt19937 rng{20261223};
  std::vector<Object*> banks;

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  Course() {
    w.water({400, 1, 400});
    for (int i = 0; i < 150; ++i) {
      Object* o = w.box("Bank", {uniform(-120, 120), uniform(-1, 3), uniform(-120, 120)},
                        {uniform(0.5f, 12), uniform(0.5f, 4), uniform(0.5f, 30)}, 0, i % 7 == 0 ? layers::kIgnoreRaycast : 0);
      o->transform().setRotation(math::euler({0, uniform(0, 360), 0}));
      if (i % 11 == 0) o->getComponent<BoxCollider>()->isTrigger = true;
      banks.push_back(o);
    }
    w.box("Long wall", {0, 1, 150}, {300, 2, 1});
    for (int i = 0; i < 12; ++i) {
      Object* crate = w.box("Crate", {uniform(-60, 60), uniform(1, 4), uniform(-60, 60)}, {1, 1, 1}, 5);
      if (i % 3 == 0) zktest::body(crate)->setVelocity({uniform(-5, 5), 0, uniform(-5, 5)});
    }
    w.steps(1);
  }

  BulletWorld& world() { return dynamic_cast<BulletWorld&>(w.physics()); }

  /// Casts `n` random rays both ways; returns how many hit something (both agreeing).
  int compareRays(int n) {
    int hits = 0;
    for (int i = 0; i < n; ++i) {
      const Vec3 from{uniform(-130, 130), uniform(-0.5f, 4), uniform(-130, 130)};
      Vec3 dir = math::normalized(Vec3{uniform(-1, 1), uniform(-0.5f, 0.2f), uniform(-1, 1)});
      // Mostly short rays as sensors and wheels cast, some long ones that go past the grid.
      const float length = i % 10 == 0 ? uniform(100, 400) : uniform(0.5f, 20);
      RayQuery q;
      q.layerMask = i % 2 ? layers::kAllLayers : layers::kAllLayers & ~(1u << layers::kWater);
      q.triggers = i % 5 == 0;
      RayResult grid, tree;
      const bool g = world().castRay(from, from + dir * length, q, grid);
      const bool t = world().castRayThroughBroadphase(from, from + dir * length, q, tree);
      SCOPED_TRACE(i);
      EXPECT_EQ(g, t);
      if (!g || !t) continue;
      ++hits;
      EXPECT_EQ(grid.collider, tree.collider);
      EXPECT_EQ(grid.fraction, tree.fraction);
      EXPECT_EQ(grid.point, tree.point);
    }
    return hits;
  }
};

}  // namespace

TEST(RayIndex, GridAndBroadphaseReportTheSameHits) {
  Course c;
  // Enough rays hit for the comparison to mean something.
  EXPECT_GT(c.compareRays(3000), 600);
  c.w.steps(20);  // the crates have moved
  EXPECT_GT(c.compareRays(1000), 200);
}

TEST(RayIndex, SceneryMovedAddedOrDisabledIsSeenByTheNextRay) {
  Course c;
  RayQuery q;
  RayResult r;
  // A clear lane high above the banks.
  const Vec3 from{-20, 10, 0}, to{20, 10, 0};
  ASSERT_FALSE(c.world().castRay(from, to, q, r));

  Object* moved = c.banks.front();
  moved->getComponent<BoxCollider>()->isTrigger = false;
  moved->getComponent<BoxCollider>()->shapeChanged();
  moved->setLayer(0);
  moved->transform().setPosition({5, 10, 0});
  ASSERT_TRUE(c.world().castRay(from, to, q, r));
  EXPECT_EQ(&r.collider->collider->object(), moved);

  Object* added = c.w.box("Added", {-5, 10, 0}, {1, 1, 1});
  ASSERT_TRUE(c.world().castRay(from, to, q, r));
  EXPECT_EQ(&r.collider->collider->object(), added);

  added->setActive(false);
  ASSERT_TRUE(c.world().castRay(from, to, q, r));
  EXPECT_EQ(&r.collider->collider->object(), moved);
  // The grid was built again for each change; it still agrees with the tree everywhere.
  EXPECT_GT(c.compareRays(500), 100);
}
