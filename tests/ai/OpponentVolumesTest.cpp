// The volumes an opponent drives through. Brake zones: inside one the driver's top
// speed is the zone's target speed, leaving it gives the vehicle's own top speed back,
// and the zone's speed stays as the speed a knocked-out racer drives at. Nitro
// triggers: the driver rolls for a burst, but a boat has no nitro to fire.
#include "ai/Brakezone.h"
#include "tests/ai/OpponentWorld.h"

#include <algorithm>

using zktest::OpponentWorld;

namespace {

constexpr int kHard = 2;

struct Drive {
  OpponentWorld& o;
  /// Runs frames with the look-ahead target kept 25 m ahead on the boat's straight line.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * OpponentWorld::kFps); ++i) {
      const engine::Vec3 p = o.boatPosition();
      o.target().transform().setPositionAndRotation({0, 0, p.z + 25}, engine::math::identity());
      o.frames(1);
    }
  }
};

TEST(OpponentBrakezone, TopSpeedInsideAndItsRestoreOutside) {
  OpponentWorld o(kHard);
  // A 200 m zone across the course, starting 150 m ahead.
  engine::Object* zone = o.w.scene().createObject("Zone");
  zone->transform().setPosition({0, 1, 250});
  auto* box = zone->addComponent<engine::BoxCollider>();
  box->size = {40, 6, 200};
  box->isTrigger = true;
  zone->addComponent<zelkar::Brakezone>()->targetSpeed = 30;

  zelkar::OpponentControl& d = o.driver();
  d.maxWanderDistance = 0;
  o.startRace();
  const float top = o.car().maxSpeed;
  Drive drive{o};

  drive.run(7);
  ASSERT_LT(o.boatPosition().z, 150) << "still before the zone";
  EXPECT_FALSE(d.brakezone);
  EXPECT_FLOAT_EQ(d.topSpeed, top);
  EXPECT_GT(d.currentSpeed, 60.0f);

  float slowest = 1000, fastestLate = 0;
  while (o.boatPosition().z < 340) {
    drive.run(0.1);
    if (o.boatPosition().z > 150) {
      ASSERT_TRUE(d.brakezone);
      EXPECT_FLOAT_EQ(d.topSpeed, 30.0f);
      slowest = std::min(slowest, d.currentSpeed);
      if (o.boatPosition().z > 250) fastestLate = std::max(fastestLate, d.currentSpeed);
    }
    ASSERT_LT(o.w.engine().time().time, 120) << "the boat never got through the zone";
  }
  EXPECT_LT(fastestLate, 34.0f) << "the second half of the zone is driven at its speed";
  EXPECT_GT(slowest, 20.0f) << "slowed to the zone's speed, not stopped";

  drive.run(2);
  ASSERT_GT(o.boatPosition().z, 350);
  EXPECT_FALSE(d.brakezone);
  EXPECT_FLOAT_EQ(d.topSpeed, top);
  EXPECT_FLOAT_EQ(d.brakeSpeed, 30.0f);
  drive.run(6);
  EXPECT_GT(d.currentSpeed, 60.0f) << "back up to speed";

  // Knocked out, the racer drives on at the last zone's speed.
  o.stats().knockedOut = true;
  drive.run(8);
  EXPECT_FLOAT_EQ(d.topSpeed, 30.0f);
  EXPECT_LT(d.currentSpeed, 34.0f);
}

// Every pass through a nitro trigger draws a number against nitroProbability; with a
// sure chance the burst is asked for, and a boat, having no nitro, goes no faster.
TEST(OpponentNitro, ATriggerRollsForABurstThatABoatCannotFire) {
  struct Case {
    const char* tag;
    float probability;
    int draws;  // numbers drawn from the game's random source on the pass
  } cases[] = {{"NitroTrigger", 1, 1}, {"NitroTrigger", 0, 1}, {"Untagged", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.probability);
    OpponentWorld o(kHard);
    engine::Object* zone = o.w.scene().createObject("Nitro");
    zone->setTag(c.tag);
    zone->transform().setPosition({0, 1, 60});
    auto* box = zone->addComponent<engine::BoxCollider>();
    box->size = {40, 6, 4};
    box->isTrigger = true;
    zelkar::OpponentControl& d = o.driver();
    d.maxWanderDistance = 0;
    o.startRace();
    Drive drive{o};
    drive.run(4);
    ASSERT_LT(o.boatPosition().z, 55) << "still before the trigger";
    d.nitroProbability = c.probability;
    const float top = o.car().maxSpeed, torque = o.car().engineTorque;
    // The draws of the pass show as a shift in the random source's sequence.
    engine::Random probe = o.w.engine().random();
    const std::size_t routines = o.w.engine().runningRoutines();
    while (o.boatPosition().z < 70) drive.run(0.02);
    engine::Random& rng = o.w.engine().random();
    for (int k = 0; k < c.draws; ++k) probe.next();
    EXPECT_EQ(probe.next(), rng.next()) << "the pass drew " << c.draws << " number(s)";
    EXPECT_EQ(o.w.engine().runningRoutines(), routines) << "no burst is left running";
    EXPECT_FLOAT_EQ(o.car().maxSpeed, top);
    EXPECT_FLOAT_EQ(o.car().engineTorque, torque);
    EXPECT_LE(d.currentSpeed, top + 1);
  }
}

}  // namespace
