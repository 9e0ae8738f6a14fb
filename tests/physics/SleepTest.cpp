// Resting bodies sleep, and wake when something touches them, game code moves or
// pushes them, or what they rest on goes away.
#include "physics/PhysicsScene.h"

using namespace engine;
using zktest::body;

namespace {

// A crate dropped onto the water, left to come to rest.
struct RestingCrate {
  // Holds the scene that the two pointers below refer into, so they are usable only as long as
  // this struct lives.
  zktest::PhysicsScene w;
  Object* water;
  Object* crate;
  // The crate falls just 0.5 m, and 5 s are enough for it to settle and fall asleep. The tests
  // still assert the sleep first, because a crate that was awake anyway would prove nothing.
  RestingCrate() {
    water = w.water();
    crate = w.box("Crate", {0, 1, 0}, {1, 1, 1}, 10);
    w.run(5);
  }
};

}  // namespace

TEST(Sleep, ACrateAtRestOnTheWaterFallsAsleepWhereItLies) {
  RestingCrate r;
  ASSERT_TRUE(body(r.crate)->isSleeping());
  const Vec3 at = r.crate->transform().position();
  EXPECT_NEAR(at.y, 0.5f, 0.03f);
  r.w.run(2);
  EXPECT_TRUE(body(r.crate)->isSleeping());
  // Exact, since a sleeping body is not moved by the steps at all.
  EXPECT_EQ(r.crate->transform().position(), at);
  EXPECT_EQ(body(r.crate)->velocity(), Vec3(0));
}

TEST(Sleep, AFallingOrPushedBodyStaysAwake) {
  zktest::PhysicsScene w;
  w.water();
  Object* high = w.box("High", {0, 40, 0}, {1, 1, 1}, 10);
  Object* pushed = w.box("Pushed", {5, 0.5f, 0}, {1, 1, 1}, 10);
  for (int i = 0; i < 150; ++i) {  // 3 s: longer than a body must rest before it sleeps
    // A force acts for one step only, so it is renewed before each. 150 N on 10 kg is 15 m/s²,
    // less what friction takes.
    body(pushed)->addForce({150, 0, 0});
    w.steps(1);
  }
  // The fall of 39.5 m takes about 2.8 s in ordinary gravity, so even if the box has landed by now
  // it has not lain still for long.
  EXPECT_FALSE(body(high)->isSleeping());
  EXPECT_FALSE(body(pushed)->isSleeping());
  EXPECT_GT(pushed->transform().position().x, 7.0f);
}

TEST(Sleep, GameCodeWakesASleepingBody) {
  struct Case {
    const char* what;
    void (*act)(Rigidbody&);
    Vec3 then;  // the way the crate goes in the next steps (none: it only wakes)
  } cases[] = {
      {"velocity set", [](Rigidbody& rb) { rb.setVelocity({3, 0, 0}); }, {1, 0, 0}},
      {"force added", [](Rigidbody& rb) { rb.addForce({0, 0, 600}); }, {0, 0, 1}},
      {"impulse at a point",
       [](Rigidbody& rb) { rb.addForceAtPosition({0, 0, -40}, rb.worldCenterOfMass(), ForceMode::Impulse); },
       {0, 0, -1}},
      {"lifted by a position write", [](Rigidbody& rb) { rb.transform().setPosition({0, 3, 0}); }, {0, -1, 0}},
      {"told to", [](Rigidbody& rb) { rb.wakeUp(); }, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestingCrate r;
    ASSERT_TRUE(body(r.crate)->isSleeping());
    c.act(*body(r.crate));
    // Checked before any step: the call itself has to wake the body.
    EXPECT_FALSE(body(r.crate)->isSleeping());
    // Taken after the action, so the jump of the position write does not count, only the fall that
    // follows it.
    const Vec3 before = r.crate->transform().position();
    r.w.steps(5);
    // A zero direction marks the case that expects no movement.
    if (c.then != Vec3(0)) {
      EXPECT_GT(glm::dot(r.crate->transform().position() - before, c.then), 0.01f);
    }
  }
}

TEST(Sleep, ABodyThatHitsASleepingCrateWakesItAndPushesItAway) {
  RestingCrate r;
  ASSERT_TRUE(body(r.crate)->isSleeping());
  // The gap between the facing sides is 1 m, which the ram crosses in about 0.2 s of the one
  // second simulated.
  Object* ram = r.w.box("Ram", {-2, 0.5f, 0}, {1, 1, 1}, 20);
  body(ram)->setVelocity({6, 0, 0});
  r.w.steps(50);
  EXPECT_FALSE(body(r.crate)->isSleeping());
  EXPECT_GT(r.crate->transform().position().x, 0.3f);
}

TEST(Sleep, ACrateWakesAndFallsWhenWhatItRestsOnGoesAway) {
  struct Case {
    const char* what;
    // True only disables the floor's collider; the object itself stays in the scene.
    bool destroy;  // or move the floor away
  } cases[] = {{"floor disabled", true}, {"floor moved away", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zktest::PhysicsScene w;
    // The water lies far below, so the crate is still falling after the second simulated at the
    // end and cannot have come to rest again.
    w.water({200, 1, 200}, -20);
    Object* floor = w.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Object* crate = w.box("Crate", {0, 1, 0}, {1, 1, 1}, 10);
    w.run(5);
    ASSERT_TRUE(body(crate)->isSleeping());
    if (c.destroy)
      floor->getComponent<BoxCollider>()->setEnabled(false);
    else
      floor->transform().setPosition({50, -0.5f, 0});
    w.run(1);
    EXPECT_FALSE(body(crate)->isSleeping());
    // It rested at 0.5 and falls almost 5 m in one second, so -1 leaves a wide margin.
    EXPECT_LT(crate->transform().position().y, -1.0f);
  }
}
