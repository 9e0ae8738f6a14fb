// Progress along the course: the look-ahead target, the distance covered, the whole-lap
// test and the race completion that ranks the racers.
#include "race/RaceWorld.h"

#include <gtest/gtest.h>

#include <map>

using zktest::RaceSetup;
using zktest::RaceWorld;

// Each case writes the progress and the flags straight into the tracker and lets one frame turn
// them into a completion. The lap is 400 m, so 600 m of a 3-lap race is 600 / 1200 = 50, and 400 m
// gives 33.33 because the value is rounded to two decimals.
TEST(RaceProgress, RaceCompletionIsTheShareOfTheWholeRace) {
  struct Case {
    const char* what;
    int laps;
    float progress;
    bool finished, knockedOut;
    float completion;
  } cases[] = {
      {"half-way through lap 2 of 3", 3, 600, false, false, 50.0f},
      {"one lap of three", 3, 400, false, false, 33.33f},
      {"two thirds of one lap", 1, 266.666f, false, false, 66.67f},
      {"on the line", 3, 0, false, false, 0.0f},
      {"finished shows 100 at once", 3, 20, true, false, 100.0f},
      {"past the line before the last lap counts stays below a finisher", 3, 1230, false, false, 99.99f},
      {"knocked out keeps its value", 3, 900, false, true, 12.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaceSetup s;
    s.laps = c.laps;
    RaceWorld w(s);
    w.frames(1);
    zelkar::Statistics* st = w.playerStats();
    zelkar::ProgressTracker* t = RaceWorld::tracker(st);
    // A value that no other case expects: a knocked-out racer must leave it alone, and the
    // remaining cases must overwrite it.
    t->raceCompletion = 12.5f;
    t->progressDistance = c.progress;
    st->finishedRace = c.finished;
    st->knockedOut = c.knockedOut;
    // Standing exactly on the progress point: the progress does not move this frame.
    w.place(*w.player(), c.progress);
    w.frames(1);
    // Guards the setup: had the progress drifted during the frame, the completion below would
    // belong to another distance.
    EXPECT_NEAR(t->progressDistance, c.progress, 1e-3f);
    EXPECT_FLOAT_EQ(t->raceCompletion, c.completion);
  }
}

// Progress is negative on the grid, before the first crossing of the line. Once settled it must
// not creep while the boat stands still.
TEST(RaceProgress, AParkedRacerKeepsItsProgress) {
  RaceWorld w;
  w.frames(1);
  w.run(2);  // the progress point settles beside the parked boat
  zelkar::ProgressTracker* t = RaceWorld::tracker(w.playerStats());
  const float settled = t->progressDistance;
  EXPECT_NEAR(settled, -32, 1.5f) << "the grid is 32 m behind the line";
  w.run(3);
  EXPECT_FLOAT_EQ(t->progressDistance, settled);
  EXPECT_FLOAT_EQ(t->speed, 0);
}

TEST(RaceProgress, TheTargetRunsAheadAlongTheCourse) {
  RaceWorld w;
  w.frames(1);
  zelkar::Statistics* st = w.playerStats();
  zelkar::ProgressTracker* t = RaceWorld::tracker(st);
  ASSERT_TRUE(st->target);
  // The statistics and the tracker must refer to the same target object, so a reader of either one
  // sees the same look-ahead point.
  EXPECT_EQ(st->target.get(), t->target.get());
  EXPECT_EQ(st->target->name(), "You Progress Tracker");
  // The distances of the racers along the course. Driving advances them in place, which is why the
  // player's entry can be read back afterwards as its true position.
  auto at = w.onGrid();
  std::map<engine::Object*, float> speed{{w.player(), 30}};
  w.drive(at, speed, 10);  // long enough for the smoothed speed to settle at 30
  const float d = at[w.player()];
  EXPECT_NEAR(t->speed, 30, 0.5f);
  EXPECT_NEAR(t->progressDistance, d, 1.0f) << "progress follows the boat";
  // The target: 20 m ahead plus 0.1 per unit of speed.
  engine::Vec3 expected = w.circuit()->GetRoutePosition(t->progressDistance + 20 + 0.1f * t->speed);
  // At speed 30 the target lies about 23 m ahead (20 + 3). The expected point uses the tracker's
  // own progress and speed, so their small lag behind the boat does not count against the target.
  EXPECT_NEAR(engine::math::distance(st->target->transform().position(), expected), 0, 1.0f);
}

// The whole-lap flag turns on at 355 m inclusive: 354.5 is still short.
TEST(RaceProgress, TheLapIsWholeNearTheLastPoint) {
  RaceWorld w;
  w.frames(1);
  zelkar::Statistics* st = w.playerStats();
  zelkar::ProgressTracker* t = RaceWorld::tracker(st);
  struct Case {
    float lapDist;
    bool whole;
  } cases[] = {{0, false}, {354.5f, false}, {355, true}, {399, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lapDist);
    // Lap distance, progress and boat position are set to the same place, so the frame judges the
    // lap at this distance and does not first move the progress elsewhere.
    t->lapDist = c.lapDist;
    t->progressDistance = c.lapDist;
    w.place(*w.player(), c.lapDist);
    w.frames(1);
    EXPECT_EQ(st->passedAllNodes, c.whole);
  }
}

// The cases share one world, so each starts from the ranks the one before it left. The all-equal
// case therefore expects 3, 1, 2 again, and in the last case racers 1 and 2 keep their order
// behind racer 0.
TEST(RaceRanks, RanksByCompletionAndKeepsTiesInPlace) {
  RaceSetup s;
  s.racers = 3;
  RaceWorld w(s);
  w.frames(1);
  auto racers = w.racers();
  ASSERT_EQ(racers.size(), 3u);
  zelkar::RankManager* ranks = w.ranks();
  struct Case {
    float completion[3];
    int rank[3];
  } cases[] = {
      {{10, 30, 20}, {3, 1, 2}},
      {{50, 50, 50}, {3, 1, 2}},  // equal completion: the better place stays ahead
      {{60, 50, 50}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    for (int k = 0; k < 3; ++k) RaceWorld::tracker(racers[k])->raceCompletion = c.completion[k];
    ranks->UpdateRanks();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(racers[k]->rank, c.rank[k]) << "racer " << k;
    // The rank list itself is sorted too: its first entry is the leader.
    EXPECT_EQ(ranks->racerRanks[0].get()->rank, 1);
  }
  // Racer 0 leads at this point, so the knock-out has to move it from first to last and close the
  // gap behind it, leaving racer 2 as the last one still racing.
  w.race()->KnockoutRacer(&racers[0]->object());
  EXPECT_EQ(ranks->currentRacers, 2);
  EXPECT_EQ(racers[0]->rank, 3) << "out of the order, behind those still racing";
  EXPECT_EQ(ranks->lastActiveRacer(), racers[2]);
}
