// Getting unstuck: an opponent nearly stopped for 3 s with something in front backs up
// for 3 s; one below speed 3 for respawnTime (10 s) in all is put back on the course by
// the race manager, at its last passed path node.
#include "ai/RaceTally.h"
#include "tests/ai/OpponentWorld.h"

#include <optional>

using zktest::OpponentWorld;

namespace {

// Driving into a wall pins the boat; 3 s after it came to a stop the driver reverses
// (brake held, throttle off, steering mirrored), the boat backs away from the wall, and
// after 3 s of reversing it drives on.
TEST(OpponentRecovery, NearlyStoppedForThreeSecondsWithAWallInFrontReverses) {
  OpponentWorld o;
  o.addBox("Wall", 0, 12, false, {12, 3, 1});
  o.startRace();
  o.aimAt(0, 40);
  std::optional<double> stoppedAt, reverseAt, reverseEnd;
  float backedOff = 0;
  engine::Vec3 atReverse{0};
  for (int i = 0; i < 25 * OpponentWorld::kFps && !reverseEnd; ++i) {
    o.frames(1);
    const double t = o.w.engine().time().time;
    zelkar::OpponentControl& d = o.driver();
    if (!stoppedAt && d.currentSpeed <= 3 && i > OpponentWorld::kFps) stoppedAt = t;
    if (d.currentSpeed > 3 && !reverseAt) stoppedAt.reset();
    if (!reverseAt && d.reverse) {
      reverseAt = t;
      atReverse = o.boatPosition();
      EXPECT_TRUE(d.somethingFront);
      EXPECT_GE(d.stuckTimer, 3.0f);
    }
    if (reverseAt && !reverseEnd) {
      // Inputs are fed in the physics step, before the frame's sweep and stuck check:
      // from the frame after the reverse began, they are the reverse manoeuvre's.
      if (d.reverse && t > *reverseAt) {
        EXPECT_EQ(o.car().throttleInput, 0.0f);
        EXPECT_EQ(o.car().brakeInput, 1.0f);
      } else if (!d.reverse) {
        reverseEnd = t;
      }
      backedOff = std::max(backedOff, atReverse.z - o.boatPosition().z);
    }
  }
  ASSERT_TRUE(stoppedAt.has_value()) << "the wall stops the boat";
  ASSERT_TRUE(reverseAt.has_value());
  ASSERT_TRUE(reverseEnd.has_value());
  EXPECT_NEAR(*reverseAt - *stoppedAt, 3.0, 0.05);
  EXPECT_NEAR(*reverseEnd - *reverseAt, 3.0, 0.05);
  EXPECT_GT(backedOff, 2.0f) << "the reverse gear takes the boat away from the wall";
  EXPECT_EQ(o.car().direction, -1) << "still in reverse gear just as the manoeuvre ends";
}

// Below speed 3 for respawnTime in total, the driver asks for a respawn: the boat is put
// at its last passed node, lifted by 0.1, facing along it, passing through racers for
// 3 s. With a wall in front it reverses at 3 s and again at 6 s on the way.
TEST(OpponentRecovery, StuckForRespawnTimeIsRespawnedAtTheLastPassedNode) {
  for (bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "pinned at a wall" : "adrift, nothing in front");
    OpponentWorld o;
    if (wall) o.addBox("Wall", 0, 3.5f, false, {12, 3, 1});
    // No control: the boat cannot move, whatever the driver does.
    o.startRace(false);
    const engine::Vec3 start = o.boatPosition();
    const double t0 = o.w.engine().time().time;
    std::optional<double> movedAt;
    int reverses = 0;
    bool lastReverse = false;
    for (int i = 0; i < 12 * OpponentWorld::kFps && !movedAt; ++i) {
      o.frames(1);
      if (o.driver().reverse && !lastReverse) ++reverses;
      lastReverse = o.driver().reverse;
      if (engine::math::distance(o.boatPosition(), start) > 50) movedAt = o.w.engine().time().time - t0;
    }
    ASSERT_TRUE(movedAt.has_value());
    EXPECT_NEAR(*movedAt, 10.0, 0.05);
    EXPECT_EQ(reverses, wall ? 3 : 0);
    const engine::Vec3 node = o.w.scene().find("Node")->transform().position();
    EXPECT_LT(engine::math::distance(o.boatPosition(), node + engine::Vec3(0, 0.1f, 0)), 0.05f);
    EXPECT_NEAR(o.boat().transform().eulerAngles().y, 90.0f, 0.5f);
    EXPECT_EQ(o.driver().stuckTimer, 0.0f);
    EXPECT_EQ(o.boat().find("Body")->layer(), engine::layers::kIgnoreCollision);
    o.run(3.1);
    EXPECT_EQ(o.boat().find("Body")->layer(), engine::layers::kDefault);
  }
}

// The race tally counts a respawn when the racer's parts go to "IgnoreCollision" while
// the racer stays in the race; a knock-out, which moves the racer itself, is no respawn.
TEST(OpponentRecovery, TheRaceTallyCountsRespawnsNotKnockouts) {
  OpponentWorld o;
  auto* tally = o.race().object().addComponent<zelkar::RaceTally>();
  o.startRace(false);
  o.run(10.5);
  ASSERT_EQ(tally->racers, 1);
  EXPECT_EQ(tally->entries().front().respawns, 1);
  o.run(10.5);
  EXPECT_EQ(tally->respawns, 2);
  EXPECT_EQ(tally->racersOverRespawnLimit, 0);
  o.run(10.5);
  EXPECT_EQ(tally->mostRespawns, 3);
  EXPECT_EQ(tally->racersOverRespawnLimit, 1);
  o.race().KnockoutRacer(&o.boat());
  o.run(4);
  EXPECT_EQ(tally->respawns, 3);
  EXPECT_EQ(tally->knockedOutRacers, 1);
  EXPECT_EQ(tally->racersRunning, 0);
  EXPECT_TRUE(tally->allDone);
}

// The stuck check waits for the race: no reverse and no respawn on the grid, nor once
// the racer has finished or is out.
TEST(OpponentRecovery, NoRecoveryOutsideTheRace) {
  struct Case {
    const char* what;
    bool started, finished, knockedOut;
  } cases[] = {{"before the start", false, false, false},
               {"after the finish", true, true, false},
               {"knocked out", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpponentWorld o;
    o.addBox("Wall", 0, 3.5f, false, {12, 3, 1});
    o.race().raceStarted = c.started;
    o.stats().finishedRace = c.finished;
    o.stats().knockedOut = c.knockedOut;
    const engine::Vec3 start = o.boatPosition();
    o.run(11);
    EXPECT_FALSE(o.driver().reverse);
    EXPECT_EQ(o.driver().stuckTimer, 0.0f);
    EXPECT_LT(engine::math::distance(o.boatPosition(), start), 1.0f);
  }
}

}  // namespace
