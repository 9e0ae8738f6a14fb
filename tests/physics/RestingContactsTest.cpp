// A crate asleep on a floor, inside a trigger volume: the step leaves its contacts alone,
// and the events go on as for any touching pair: the volume's stays every step on both
// sides, no second enter, no exit until something ends the contact.
#include "physics/PhysicsScene.h"

#include <functional>

using namespace engine;
using zktest::body;
using zktest::PhysicsProbe;

namespace {

struct SleepingInVolume {
  zktest::PhysicsScene w;
  Object* floor;
  Object* volume;
  Object* crate;
  PhysicsProbe* crateProbe;
  PhysicsProbe* volumeProbe;
  SleepingInVolume() {
    w.water({200, 1, 200}, -20);
    floor = w.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    volume = w.box("Volume", {0, 1, 0}, {4, 3, 4});
    volume->getComponent<BoxCollider>()->isTrigger = true;
    volumeProbe = volume->addComponent<PhysicsProbe>();
    crate = w.box("Crate", {0, 1, 0}, {1, 1, 1}, 10);
    crateProbe = crate->addComponent<PhysicsProbe>();
    w.run(5);
  }
};

}  // namespace

TEST(RestingContacts, ASleepingCrateKeepsItsTouchesAndTheirEvents) {
  SleepingInVolume s;
  ASSERT_TRUE(body(s.crate)->isSleeping());
  const int crateStays = s.crateProbe->count("trigger stay");
  const int volumeStays = s.volumeProbe->count("trigger stay");
  s.w.steps(100);
  EXPECT_TRUE(body(s.crate)->isSleeping());
  EXPECT_EQ(s.crateProbe->count("trigger stay") - crateStays, 100);
  EXPECT_EQ(s.volumeProbe->count("trigger stay") - volumeStays, 100);
  EXPECT_EQ(s.crateProbe->count("trigger enter"), 1);
  EXPECT_EQ(s.crateProbe->count("collision enter"), 1);  // the floor, once
  EXPECT_EQ(s.crateProbe->count("trigger exit"), 0);
  EXPECT_EQ(s.crateProbe->count("collision exit"), 0);
}

TEST(RestingContacts, WhatEndsARestingContactIsSeenAtOnce) {
  struct Case {
    const char* what;
    std::function<void(SleepingInVolume&)> act;
    int collisionExits, triggerExits;  // on the crate, after it
  } cases[] = {
      {"the floor disabled", [](SleepingInVolume& s) { s.floor->getComponent<BoxCollider>()->setEnabled(false); }, 1, 0},
      {"the volume disabled", [](SleepingInVolume& s) { s.volume->getComponent<BoxCollider>()->setEnabled(false); }, 0, 1},
      {"the volume moved away", [](SleepingInVolume& s) { s.volume->transform().setPosition({30, 1, 0}); }, 0, 1},
      {"the crate lifted out", [](SleepingInVolume& s) { s.crate->transform().setPosition({0, 8, 0}); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SleepingInVolume s;
    ASSERT_TRUE(body(s.crate)->isSleeping());
    s.w.steps(10);
    c.act(s);
    s.w.steps(3);
    EXPECT_EQ(s.crateProbe->count("collision exit"), c.collisionExits);
    EXPECT_EQ(s.crateProbe->count("trigger exit"), c.triggerExits);
    // And no contact came back twice.
    EXPECT_EQ(s.crateProbe->count("collision enter"), 1);
    EXPECT_EQ(s.crateProbe->count("trigger enter"), 1);
  }
}
