// What the seven sensor rays see and what the driver makes of it: a racer on a side ray
// dodges the steering, a racer dead ahead starts an overtake, and the overtake ends by
// time, by distance, or when the racer falls behind.
#include "tests/ai/OpponentWorld.h"

#include <algorithm>
#include <cmath>

using zelkar::OpponentState;
using zktest::OpponentWorld;

namespace {

// The sweep runs every frame and the driving every physics step, so a dodge seen in
// one frame is in the vehicle's input at the next step. The dodge goes into the input
// twice: with avoidanceSensitivity 0.1 a racer on the right 30 degree ray adds -0.1.
TEST(OpponentSensors, ARacerOnASideRayDodgesTheSteering) {
  struct Case {
    const char* what;
    float degrees, distance;  // where the box stands, from the boat
    bool racer;
    int layer;
    float avoidance;  // avoidanceSteer
    bool right, left;
  } cases[] = {
      {"racer on the right 30 degree ray", 30, 5, true, engine::layers::kDefault, -0.05f, true, false},
      {"racer on the left 30 degree ray", -30, 5, true, engine::layers::kDefault, 0.05f, false, true},
      {"racer on the right 90 degree ray", 90, 2.2f, true, engine::layers::kDefault, -0.05f, true, false},
      {"racer on the left 90 degree ray", -90, 2.2f, true, engine::layers::kDefault, 0.05f, false, true},
      {"a buoy, not a racer", 30, 5, false, engine::layers::kDefault, 0, true, false},
      {"a racer being respawned", 30, 5, true, engine::layers::kIgnoreCollision, 0, true, false},
      {"a racer beyond the 30 degree ray", 30, 9.5f, true, engine::layers::kDefault, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpponentWorld o;
    o.startRace();
    o.aimAt(0, 30);
    const engine::Vec2 at = o.along(c.degrees, c.distance);
    o.addBox("Other", at.x, at.y, c.racer, {0.8f, 1, 0.8f}, c.layer);
    o.frames(1);  // the sweep sees it
    EXPECT_FLOAT_EQ(o.driver().avoidanceSteer, c.avoidance);
    EXPECT_EQ(o.driver().somethingRight, c.right);
    EXPECT_EQ(o.driver().somethingLeft, c.left);
    EXPECT_FALSE(o.driver().somethingFront);
    o.frames(1);  // the step feeds it
    EXPECT_NEAR(o.car().steerInput - o.driver().newSteer, 2 * c.avoidance, 1e-5f);
    EXPECT_NEAR(o.driver().newSteer, 0, 0.01f) << "the target is straight ahead";
  }
}

TEST(OpponentSensors, OpenWaterAndTheBoatsOwnHullAreNoHit) {
  OpponentWorld o;
  o.frames(2);
  EXPECT_FALSE(o.driver().somethingFront);
  EXPECT_FALSE(o.driver().somethingLeft);
  EXPECT_FALSE(o.driver().somethingRight);
  EXPECT_EQ(o.driver().avoidanceSteer, 0.0f);
}

// A racer on the centre ray starts an overtake whenever the driver is not already
// overtaking, whatever the side rays see in the same sweep; the aim moves to the side
// away from the racer. (Exactly dead ahead counts as right, but a boat afloat is never
// aligned to the last bit: there only the size of the offset is checked.)
TEST(OpponentSensors, ARacerAheadOnTheCentreRayStartsAnOvertake) {
  struct Case {
    const char* what;
    float x;  // the racer's offset to the right, 4 m ahead
    bool walledIn;
    float avoidOffset;  // 0: either side
  } cases[] = {
      {"dead ahead", 0, false, 0},
      {"a little to the right", 0.3f, false, -1.5f},
      {"a little to the left", -0.3f, false, 1.5f},
      {"a little to the right, something on both sides", 0.3f, true, -1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpponentWorld o;
    o.startRace(false);
    engine::Object* rival = o.addBox("Rival", c.x, 4, true);
    if (c.walledIn) {
      o.addBox("WallLeft", -2.2f, 0, false);
      o.addBox("WallRight", 2.2f, 0, false);
    }
    o.frames(1);
    zelkar::OpponentControl& d = o.driver();
    EXPECT_TRUE(d.somethingFront);
    EXPECT_EQ(d.somethingLeft, c.walledIn);
    EXPECT_EQ(d.somethingRight, c.walledIn);
    EXPECT_EQ(d.aiState, OpponentState::Overtaking);
    EXPECT_TRUE(d.overtakeNow);
    EXPECT_EQ(d.overtakeTarget.get(), rival);
    if (c.avoidOffset != 0)
      EXPECT_FLOAT_EQ(d.avoidOffset, c.avoidOffset);
    else
      EXPECT_FLOAT_EQ(std::fabs(d.avoidOffset), 1.5f);
    // One overtake at a time: its clock runs once per frame.
    const float counter = d.overtakeCounter;
    o.frames(10);
    EXPECT_NEAR(d.overtakeCounter - counter, 10.0f / OpponentWorld::kFps, 1e-4f);
  }
}

// The overtake ends after maxOvertakeTime, when the racer is more than 20 away, or when
// it is behind and more than 5 away; a racer just behind keeps it going.
TEST(OpponentSensors, AnOvertakeEndsByTimeDistanceOrFallingBehind) {
  struct Case {
    const char* what;
    float x, z;  // where the racer is moved to once the overtake runs
    float seconds;
    bool ended;
  } cases[] = {
      {"lost from sight", 0, 25, 0.1f, true},
      {"far to the side", 21, 0, 0.1f, true},
      {"behind, 6 away", 0, -6, 0.1f, true},
      {"behind, 4 away", 0, -4, 0.1f, false},
      {"alongside", 3, 0.5f, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpponentWorld o;
    o.startRace(false);
    engine::Object* rival = o.addBox("Rival", 0, 4, true);
    o.frames(1);
    ASSERT_EQ(o.driver().aiState, OpponentState::Overtaking);
    const engine::Transform& b = o.boat().transform();
    rival->transform().setPosition(b.transformPoint({c.x, o.driver().sensorHeight, c.z}));
    o.run(c.seconds);
    EXPECT_EQ(o.driver().overtakeNow, !c.ended);
    EXPECT_EQ(o.driver().aiState, c.ended ? OpponentState::FollowingPath : OpponentState::Overtaking);
    if (c.ended) {
      EXPECT_EQ(o.driver().overtakeCounter, 0.0f);
    }
  }
}

TEST(OpponentSensors, AnOvertakeLastsAtMostMaxOvertakeTime) {
  OpponentWorld o;
  o.startRace(false);
  o.addBox("Rival", 0, 4, true);
  float longest = 0;
  bool restarted = false;
  float last = 0;
  for (int i = 0; i < 6 * OpponentWorld::kFps; ++i) {
    o.frames(1);
    const float c = o.driver().overtakeCounter;
    longest = std::max(longest, c);
    if (c < last) restarted = true;
    last = c;
  }
  EXPECT_TRUE(restarted) << "the first overtake ran out and the racer still ahead began another";
  EXPECT_LE(longest, o.driver().maxOvertakeTime + 1.5f / OpponentWorld::kFps);
  EXPECT_GT(longest, o.driver().maxOvertakeTime - 1.5f / OpponentWorld::kFps);
}

}  // namespace
