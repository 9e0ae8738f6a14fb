// Laps, finishing, knock-outs and the clocks of a main race, driven along the test
// square: the finish line and the time checkpoints are real trigger volumes.
#include "race/Checkpoint.h"
#include "race/RaceClock.h"
#include "race/RaceWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using zktest::RaceSetup;
using zktest::RaceWorld;
using zelkar::RaceState;

namespace {

// Waits out the countdown (GO! comes about 7 s after the first frame).
void toTheStart(RaceWorld& w) {
  // A failed ASSERT leaves only this helper, not the test that called it. The race is tested for
  // null first because the condition may run before there is one.
  ASSERT_TRUE(w.runUntil([&] { return w.race() && w.race()->raceStarted; }, 10));
}

}  // namespace

// Follows one win from the grid to the results. The grid is 32 m behind the line and a lap is 400
// m, so at 40 m/s the first lap takes 432 / 40 = 10.8 s and each later one 10 s.
TEST(RaceLaps, AWonCircuitRaceCountsEveryLapAndPays) {
  RaceSetup s;
  s.laps = 3;
  RaceWorld w(s);
  w.frames(1);
  toTheStart(w);
  engine::Object* player = w.player();
  zelkar::Statistics* st = w.playerStats();
  auto at = w.onGrid();
  std::map<engine::Object*, float> speed{{player, 40}};

  // 1.5 s at 40 m/s is 60 m, which ends 28 m past the line. This crossing must not count, since no
  // whole lap lies behind it.
  w.drive(at, speed, 1.5);  // over the line just after the start: no lap yet
  EXPECT_EQ(st->lap, 1);
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Lap"), "Lap 1/3");
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Last"), "Last --:--:--");
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Best"), "Best --:--:--");

  ASSERT_TRUE(w.driveUntil(at, speed, [&] { return st->lap == 2; }, 12));
  EXPECT_EQ(w.text("RaceCanvas/Info"), "New best time!") << "the first lap is always a best";
  EXPECT_TRUE(w.storage().hasKey("BestTimeFloatLevel1"));
  // The best time is stored twice, as a number and as formatted text, and the two must agree.
  const float best = w.storage().getFloat("BestTimeFloatLevel1");
  EXPECT_NEAR(best, 432.0f / 40.0f, 0.1f);  // from the grid 32 m behind the line
  EXPECT_EQ(w.storage().getString("BestTimeLevel1"), zelkar::FormatTime(best));
  EXPECT_EQ(st->prevLapTime, zelkar::FormatTime(best));
  // The lap count and the times reach the panel in the next frame, so one has to pass before the
  // texts are read.
  w.frames(1);
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Lap"), "Lap 2/3");
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Last"), "Last " + zelkar::FormatTime(best));
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Best"), "Best " + zelkar::FormatTime(best));
  EXPECT_LT(st->lapTimeCounter, 0.1f) << "a count-up lap clock restarts at the line";

  // Two more laps are 800 m, or 20 s at this speed. The limit leaves 2 s to spare.
  ASSERT_TRUE(w.driveUntil(at, speed, [&] { return st->finishedRace; }, 22));
  // The counter names the lap being driven, so finishing lap 3 of 3 leaves it at 4.
  EXPECT_EQ(st->lap, 4);
  EXPECT_TRUE(w.race()->raceCompleted);
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Finished"), "RACE COMPLETED");
  EXPECT_TRUE(w.active("RaceCanvas/RacePanel/Finished"));
  EXPECT_FALSE(w.active("RaceCanvas/RacePanel/Position")) << "the race panel is cleared";
  // A win on the default setup pays 1000 and opens level 2. Both are stored at the finish, before
  // the results panel appears.
  EXPECT_EQ(w.storage().getInt(state::kCashDB), 1000);
  EXPECT_EQ(w.storage().getInt("EUnlockedLevel2"), 1);
  EXPECT_EQ(w.storage().getInt(state::kNext), 1);
  EXPECT_FLOAT_EQ(w.tracker(st)->raceCompletion, 100);

  // The results come 7 s after the finish, so this wait goes just beyond that.
  w.run(7.1);
  EXPECT_EQ(w.race()->state(), RaceState::Complete);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row1/Position"), "1");
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row1/Name"), "You");
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row1/Time"), st->totalRaceTime);
  EXPECT_FALSE(w.active("RaceCanvas/CompletePanel/Row2")) << "rows beyond the racers are hidden";
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/MainButton"), "Next");
}

// With two laps, the first completed lap already starts the last one.
TEST(RaceLaps, TheFinalLapIsAnnounced) {
  RaceSetup s;
  s.laps = 2;
  RaceWorld w(s);
  w.frames(1);
  toTheStart(w);
  // Without this record the first lap would be a new best, and that message would compete for the
  // same info text.
  w.storage().setFloat("BestTimeFloatLevel1", 1.0f);  // unbeatable: no best-time message
  auto at = w.onGrid();
  std::map<engine::Object*, float> speed{{w.player(), 40}};
  ASSERT_TRUE(w.driveUntil(at, speed, [&] { return w.playerStats()->lap == 2; }, 14));
  EXPECT_EQ(w.text("RaceCanvas/Info"), "Final Lap!");
  // A slower lap must leave the stored record untouched.
  EXPECT_FLOAT_EQ(w.storage().getFloat("BestTimeFloatLevel1"), 1.0f);
  w.run(2.1);
  EXPECT_EQ(w.text("RaceCanvas/Info"), "") << "info messages go after a while";
}

TEST(RaceLaps, ALapCountsOnlyAfterTheWholeLap) {
  // Distance driven from the grid (32 m behind the line) before the racer reaches a
  // finish volume; the lap is whole from 355 m of the lap (last point 375 m less 20).
  struct Case {
    float distance;
    int lap;
  } cases[] = {{150, 1}, {320, 1}, {350, 1}, {360, 2}, {395, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    RaceWorld w;
    w.frames(1);
    toTheStart(w);
    auto at = w.onGrid();
    engine::Object* player = w.player();
    std::map<engine::Object*, float> speed{{player, 40}};
    // The 32 m from the grid to the line are added, so 360 m takes 392 / 40 = 9.8 s. Each distance
    // is below 400 m, so the drive itself never completes a lap at the real line.
    w.drive(at, speed, (c.distance + 32) / 40.0);
    ASSERT_EQ(w.playerStats()->lap, 1);
    // With 350 m behind it the racer stays on lap 1, with 360 m it moves to lap 2. Both cases keep
    // 5 m from the 355 m limit because the progress follows the boat only approximately.
    w.playerStats()->PassFinishLine();  // a finish volume (a shortcut, or the line crossed backwards)
    EXPECT_EQ(w.playerStats()->lap, c.lap);
  }
}

// Three racers at fixed, different speeds make the order predictable: one drops out on each of the
// two laps, and the fastest is left as the winner.
TEST(RaceLaps, TheLastRacerIsKnockedOutInALapKnockout) {
  RaceSetup s;
  s.raceType = 2;
  s.racers = 3;
  RaceWorld w(s);
  w.frames(1);
  // Three racers make a race of two laps, one fewer than there are racers.
  ASSERT_EQ(w.race()->totalLaps, 2);
  toTheStart(w);
  auto at = w.onGrid();
  engine::Object* player = w.player();
  zelkar::Statistics* slow = nullptr;
  zelkar::Statistics* middle = nullptr;
  // The first opponent met becomes the middle one and the next the slow one. Which is which does
  // not matter, since the speeds are given out afterwards.
  for (zelkar::Statistics* r : w.racers()) {
    if (r == w.playerStats()) continue;
    (middle ? slow : middle) = r;
  }
  std::map<engine::Object*, float> speed{{player, 50}, {&middle->object(), 45}, {&slow->object(), 40}};

  // The middle racer needs 432 / 45 = 9.6 s for its first lap. The slow one has covered only 384 m
  // by then, so it is still short of the line when it is put out.
  ASSERT_TRUE(w.driveUntil(at, speed, [&] { return middle->lap == 2; }, 15));
  EXPECT_TRUE(slow->knockedOut) << "the second to last completing a lap puts the last one out";
  EXPECT_FALSE(middle->knockedOut);
  EXPECT_EQ(w.ranks()->currentRacers, 2);
  EXPECT_EQ(w.text("RaceCanvas/Info"), slow->racerName + " knocked out.");
  EXPECT_EQ(slow->object().layer(), engine::layers::kIgnoreCollision);
  // The layer change has to reach the child objects as well, or the hull would go on colliding
  // with those still racing.
  EXPECT_EQ(slow->object().find("Hull")->layer(), engine::layers::kIgnoreCollision);
  EXPECT_EQ(slow->rank, 3);
  // The position text is redrawn in the next frame, now counting only the two racers left.
  w.frames(1);
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Position"), "Pos 1/2");

  // The leader finishes after 832 m, about 16.6 s into the race, while the middle racer has done
  // only about 750 m and is still on its second lap.
  ASSERT_TRUE(w.driveUntil(at, speed, [&] { return w.playerStats()->finishedRace; }, 15));
  EXPECT_TRUE(middle->knockedOut) << "the leader's last lap puts the second out";
  EXPECT_EQ(w.storage().getInt(state::kNext), 1);
  w.run(7.1);
  ASSERT_EQ(w.race()->state(), RaceState::Complete);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row1/Name"), "You");
  // Among the knocked out, the one who lasted longer stands higher: the middle racer went out a
  // lap later than the slow one.
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row2/Name"), middle->racerName);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row2/Time"), "Knocked Out");
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row3/Name"), slow->racerName);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row3/Time"), "Knocked Out");
}

// The rival is faster, so its first completed lap knocks the player out after about 9.6 s. The
// failure panel then replaces the race panel at once, without the 7 s wait of a finished race.
TEST(RaceLaps, AKnockedOutPlayerFailsTheRace) {
  struct Case {
    int language;
    const char* title;
    const char* reason;
  } cases[] = {{0, "KNOCKED OUT", "You were knocked out of the race."}, {1, "撞 了", "你被淘汰出局."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    RaceSetup s;
    s.raceType = 2;
    s.racers = 2;
    s.language = c.language;
    RaceWorld w(s);
    w.frames(1);
    toTheStart(w);
    auto at = w.onGrid();
    zelkar::Statistics* rival = nullptr;
    for (zelkar::Statistics* r : w.racers())
      if (r != w.playerStats()) rival = r;
    std::map<engine::Object*, float> speed{{w.player(), 30}, {&rival->object(), 45}};
    ASSERT_TRUE(w.driveUntil(at, speed, [&] { return w.playerStats()->knockedOut; }, 20));
    EXPECT_EQ(w.race()->state(), RaceState::KnockedOut);
    EXPECT_TRUE(w.active("RaceCanvas/FailPanel"));
    EXPECT_FALSE(w.active("RaceCanvas/RacePanel"));
    EXPECT_EQ(w.text("RaceCanvas/FailPanel/Title"), c.title);
    EXPECT_EQ(w.text("RaceCanvas/FailPanel/Reason"), c.reason);
    // The player's name stays "You" in both languages. Only the words after it are translated.
    EXPECT_EQ(w.text("RaceCanvas/Info"), std::string("You") + (c.language ? " 淘汰." : " knocked out."));
    // With two racers the rival's lap is also its last, so the same crossing finishes the race for
    // it and puts the player out.
    EXPECT_TRUE(rival->finishedRace);
    EXPECT_EQ(w.storage().getInt(state::kNext), 0) << "no end of race for a knocked-out player";
    EXPECT_EQ(w.storage().getInt(state::kCashDB), 0);
    EXPECT_FALSE(w.race()->raceCompleted);
  }
}

// The rival finishes after 432 / 45 = 9.6 s and the player after 14.4 s, so the player completes
// the race but in second place.
TEST(RaceLaps, FinishingSecondLosesTheRace) {
  RaceSetup s;
  s.racers = 2;
  s.laps = 1;
  RaceWorld w(s);
  w.frames(1);
  toTheStart(w);
  auto at = w.onGrid();
  zelkar::Statistics* rival = nullptr;
  for (zelkar::Statistics* r : w.racers())
    if (r != w.playerStats()) rival = r;
  std::map<engine::Object*, float> speed{{w.player(), 30}, {&rival->object(), 45}};
  ASSERT_TRUE(w.driveUntil(at, speed, [&] { return w.playerStats()->finishedRace; }, 20));
  EXPECT_EQ(w.playerStats()->rank, 2);
  // A completed race that was not won stores the failure flag, pays nothing and opens nothing.
  EXPECT_EQ(w.storage().getInt(state::kNext), 0);
  EXPECT_EQ(w.storage().getInt(state::kLvlFailedAdCallDB), 1);
  EXPECT_EQ(w.storage().getInt(state::kCashDB), 0);
  EXPECT_EQ(w.storage().getInt("EUnlockedLevel2"), 0);
  w.run(7.1);
  EXPECT_EQ(w.race()->state(), RaceState::Complete);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row1/Name"), rival->racerName);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row2/Name"), "You");
  // The button leads to the menu because the hand-over flag is 0 after a loss.
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/MainButton"), "Main Menu");
}

// The results open 7 s after the player's finish even though the rival has not finished, so its
// row shows a word where a time would be.
TEST(RaceLaps, AnOpponentStillRacingReadsRunning) {
  RaceSetup s;
  s.racers = 2;
  s.laps = 1;
  s.language = 1;
  RaceWorld w(s);
  w.frames(1);
  toTheStart(w);
  auto at = w.onGrid();
  // A racer without an entry in the speed map is not driven.
  std::map<engine::Object*, float> speed{{w.player(), 45}};  // the rival stays on the grid
  ASSERT_TRUE(w.driveUntil(at, speed, [&] { return w.playerStats()->finishedRace; }, 20));
  w.run(7.1);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row1/Time"), w.playerStats()->totalRaceTime);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Row2/Time"), "运行");
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/MainButton"), "下");
}

TEST(RaceLaps, TheCountdownClockKnocksOutInACheckpointRace) {
  struct Case {
    int language;
    const char* title;
    const char* reason;
    const char* info;
  } cases[] = {{0, "TIMED OUT", "You ran out of time.", "You timed out."},
               {1, "超时 了", "你用尽了时间.", "You 超时."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    RaceSetup s;
    s.raceType = 1;
    s.language = c.language;
    RaceWorld w(s);
    w.frames(1);
    // In this race type the lap clock starts full and counts down. After one frame of the
    // countdown before the start it still holds its 10 s.
    EXPECT_FLOAT_EQ(w.playerStats()->lapTimeCounter, 10);
    toTheStart(w);
    // 9.9 s leaves about 0.1 s on the clock, and the next 0.2 s carries it past zero. The two
    // checks together pin the moment of the knock-out.
    w.run(9.9);  // parked on the grid: the 10 s clock just runs down
    EXPECT_FALSE(w.playerStats()->knockedOut);
    w.run(0.2);
    EXPECT_TRUE(w.playerStats()->knockedOut);
    EXPECT_EQ(w.race()->state(), RaceState::KnockedOut);
    EXPECT_EQ(w.text("RaceCanvas/FailPanel/Title"), c.title);
    EXPECT_EQ(w.text("RaceCanvas/FailPanel/Reason"), c.reason);
    EXPECT_EQ(w.text("RaceCanvas/Info"), c.info);
    // The shown time stops at zero. Formatting the small negative rest would put minus signs in
    // the text.
    EXPECT_EQ(w.playerStats()->currentLapTime, "00:00:00");
  }
}

// The lap takes 432 / 40 = 10.8 s, longer than the 10 s on the clock, so the player gets round
// only with the time added at the two checkpoints, 5 s and 7.5 s.
TEST(RaceLaps, TimeCheckpointsTopUpTheClockOncePerLap) {
  RaceSetup s;
  s.raceType = 1;
  RaceWorld w(s);
  w.frames(1);
  toTheStart(w);
  zelkar::Statistics* st = w.playerStats();
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Checkpoints"), "CP 0/2");
  EXPECT_FALSE(w.active("RaceCanvas/RacePanel/Lap"));
  auto at = w.onGrid();
  std::map<engine::Object*, float> speed{{w.player(), 40}};
  w.drive(at, speed, 2.0);  // 48 m past the line, before the first checkpoint at 100 m
  float before = st->lapTimeCounter;
  // The condition also records the clock. It returns before overwriting the value once the
  // checkpoint has counted, so the variable keeps the reading from just before the extra time.
  ASSERT_TRUE(w.driveUntil(at, speed, [&] {
    if (st->checkpoint == 1) return true;
    before = st->lapTimeCounter;
    return false;
  }, 3));
  EXPECT_NEAR(st->lapTimeCounter, before + 5, 0.05f) << "5 s added in the frame of the checkpoint";
  EXPECT_EQ(w.text("RaceCanvas/Info"), "+ 00:05:00");
  // Taken before the next frame runs, because that frame changes the clock again after the display
  // has used it.
  const std::string clock = st->currentLapTime;
  w.frames(1);  // the display shows the clock as the frame found it
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Checkpoints"), "CP 1/2");
  EXPECT_EQ(w.text("RaceCanvas/RacePanel/Current"), "Time : " + clock);

  // The same checkpoint again in this lap counts nothing.
  auto* cp1 = w.scene().find("CheckPointObjects/CP1")->getComponent<zelkar::Checkpoint>();
  const float now = st->lapTimeCounter;
  // Called directly, as if the boat had touched the volume twice. Neither the count nor the clock
  // may change, or circling one checkpoint would win endless time.
  st->PassCheckpoint(*cp1);
  EXPECT_EQ(st->checkpoint, 1);
  EXPECT_FLOAT_EQ(st->lapTimeCounter, now);

  ASSERT_TRUE(w.driveUntil(at, speed, [&] { return st->checkpoint == 2; }, 8));
  EXPECT_EQ(w.text("RaceCanvas/Info"), "+ 00:07:50");
  // The second crossing of the line completes the lap and resets which checkpoints have been
  // passed.
  ASSERT_TRUE(w.driveUntil(at, speed, [&] { return st->lap == 2; }, 8));
  EXPECT_EQ(st->checkpoint, 0) << "a new lap clears the checkpoints";
  st->PassCheckpoint(*cp1);
  EXPECT_EQ(st->checkpoint, 1) << "and each counts again in the next lap";
  EXPECT_FALSE(st->knockedOut);
}
