// Static scenery sits in Bullet's broadphase but not in the list of objects the world
// walks each step; bodies still meet it, and keep the order in that list that they
// would have beside it (islands and the solver depend on that order).
#include "engine/physics/BulletWorld.h"
#include "physics/PhysicsScene.h"

using namespace engine;
using zktest::body;

namespace {

BulletWorld& bulletOf(zktest::PhysicsScene& w) { return dynamic_cast<BulletWorld&>(w.physics()); }

const btCollisionObject* nativeOf(Object* o) { return static_cast<const btCollisionObject*>(body(o)->nativeBody()); }

}  // namespace

TEST(SceneryList, BodiesRestOnSceneryThatBulletDoesNotWalk) {
  zktest::PhysicsScene w;
  w.water();
  Object* pier = w.box("Pier", {0, 1, 0}, {4, 2, 4});
  Object* crate = w.box("Crate", {0, 3, 0}, {1, 1, 1}, 10);
  w.run(2);
  EXPECT_EQ(bulletOf(w).dynamics().getNumCollisionObjects(), 1);  // the crate alone
  EXPECT_NEAR(crate->transform().position().y, 2.5f, 0.05f);      // on the pier

  pier->getComponent<BoxCollider>()->setEnabled(false);
  w.run(2);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);  // down on the water
}

TEST(SceneryList, RemovingSceneryMovesTheLastBodyIntoItsPlace) {
  zktest::PhysicsScene w;
  w.box("A", {0, 5, 0}, {1, 1, 1}, 1);
  w.box("B", {3, 5, 0}, {1, 1, 1}, 1);
  w.steps(1);
  Object* rock = w.box("Rock", {10, 0, 0}, {1, 1, 1});
  w.steps(1);
  Object* d = w.box("D", {6, 5, 0}, {1, 1, 1}, 1);
  w.steps(1);
  Object* e = w.box("E", {9, 5, 0}, {1, 1, 1}, 1);
  w.steps(1);
  const btCollisionObjectArray& list = bulletOf(w).dynamics().getCollisionObjectArray();
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[2], nativeOf(d));
  EXPECT_EQ(list[3], nativeOf(e));

  // With the rock among them the list read A, B, Rock, D, E: E takes the rock's place.
  rock->getComponent<BoxCollider>()->setEnabled(false);
  w.steps(1);
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[2], nativeOf(e));
  EXPECT_EQ(list[3], nativeOf(d));
  for (int i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->getWorldArrayIndex(), i);
}
