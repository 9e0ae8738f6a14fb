// Whole races on the shipped levels with the player on autopilot: every racer gets
// through by the rules, none needs more than two respawns, the race pays and opens
// exactly what the rules say for the player's place, and hard opponents are faster
// than easy ones. The knock-out race drops one racer a lap; a knocked-out player's boat
// is driven on by the opponent driver.
#include "race/ProgressTracker.h"
#include "race/RaceEnums.h"
#include "race/WaypointCircuit.h"
#include "tests/ai/AiRaceWorld.h"

#include <algorithm>
#include <map>
#include <optional>

using zktest::AiRaceWorld;
using zktest::RaceChoice;

namespace {

// Generous: the slowest field (easy, longest course) needs about this much race time.
constexpr double kRaceLimit = 1500;

/// The level a first place opens, by the current level (none for 8 and 12).
std::optional<int> nextLevel(int level) {
  static const std::map<int, int> opens{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7},
                                        {7, 9}, {9, 10}, {10, 11}, {11, 12}};
  auto it = opens.find(level);
  if (it == opens.end()) return std::nullopt;
  return it->second;
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, AWholeRaceOnAutopilotEndsAsTheRulesSay) {
  RaceChoice c;
  c.level = GetParam();
  c.difficulty = (c.level - 1) % 3;
  AiRaceWorld r(c);
  engine::Storage& s = r.w.storage();
  const int cashBefore = s.getInt(state::kCashDB);
  const std::optional<int> opens = nextLevel(c.level);
  const std::string unlockKey = opens ? *state::unlockedLevelKey(c.difficulty, *opens) : "";
  const int unlockBefore = opens ? s.getInt(unlockKey) : 0;

  ASSERT_TRUE(r.runToEnd(kRaceLimit, 8)) << "some racer never got through";
  const zelkar::RaceTally& t = *r.tally();
  EXPECT_EQ(t.racers, 5);
  EXPECT_EQ(t.finishedRacers, 5) << "a circuit race knocks nobody out";
  EXPECT_EQ(t.knockedOutRacers, 0);
  for (const zelkar::RacerTally& e : t.entries()) EXPECT_LE(e.respawns, 2) << e.name;

  ASSERT_GE(t.playerPlace, 1);
  EXPECT_EQ(r.race()->_raceState, zelkar::RaceState::Complete) << "the results show 7 s after the finish";
  static const int kCash[] = {1000, 2000, 3000};
  if (t.playerPlace == 1) {
    EXPECT_EQ(s.getInt(state::kCashDB), cashBefore + kCash[c.difficulty]);
    if (opens) {
      EXPECT_EQ(s.getInt(unlockKey), 1) << unlockKey;
    }
    EXPECT_EQ(s.getInt(state::kNext), 1);
    EXPECT_EQ(s.getInt(state::kLvlCompleteAdCallDB), 1);
  } else {
    EXPECT_EQ(s.getInt(state::kCashDB), cashBefore);
    if (opens) {
      EXPECT_EQ(s.getInt(unlockKey), unlockBefore) << unlockKey;
    }
    EXPECT_EQ(s.getInt(state::kNext), 0);
    EXPECT_EQ(s.getInt(state::kLvlFailedAdCallDB), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 13),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

/// Mean race time of the opponents (the player, on autopilot in its own boat, left out).
double opponentsMeanTime(int level, int difficulty) {
  RaceChoice c;
  c.level = level;
  c.difficulty = difficulty;
  AiRaceWorld r(c);
  EXPECT_TRUE(r.runToEnd(kRaceLimit));
  double sum = 0;
  int n = 0;
  for (const zelkar::RacerTally& e : r.tally()->entries())
    if (!e.player) {
      sum += e.finishTime;
      ++n;
    }
  return n ? sum / n : 0;
}

// Easy opponents press the throttle with gain 0.1 and let most of it wander; hard ones
// press with gain 1 and hold it. Their boats have the same top speed, which any steady
// throttle reaches on a long straight, so the difference shows out of every bend.
TEST(WholeRace, HardOpponentsBeatEasyOnes) {
  for (int level : {1, 6}) {
    SCOPED_TRACE(level);
    const double easy = opponentsMeanTime(level, 0);
    const double hard = opponentsMeanTime(level, 2);
    EXPECT_LT(hard, easy * 0.97) << "hard " << hard << " s, easy " << easy << " s";
  }
}

// Lap knock-out with five racers: four laps, and after each lap the last racer is out,
// so four are out and one finishes; the k-th goes while the field is on lap k + 1.
TEST(WholeRace, LapKnockoutDropsOneRacerPerLap) {
  RaceChoice c;
  c.raceType = 2;
  c.difficulty = 1;
  AiRaceWorld r(c);
  EXPECT_EQ(r.race()->totalLaps, 4);
  ASSERT_TRUE(r.runToEnd(kRaceLimit));
  const zelkar::RaceTally& t = *r.tally();
  EXPECT_EQ(t.knockedOutRacers, 4);
  EXPECT_EQ(t.finishedRacers, 1);
  std::vector<zelkar::RacerTally> out;
  for (const auto& e : t.entries())
    if (e.knockedOut) out.push_back(e);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.knockoutTime < b.knockoutTime; });
  for (std::size_t k = 0; k < out.size(); ++k) {
    EXPECT_EQ(out[k].fieldLapAtKnockout, static_cast<int>(k) + 2) << out[k].name;
    if (k > 0) {
      EXPECT_GT(out[k].knockoutTime, out[k - 1].knockoutTime);
    }
  }
}

// A knocked-out player's boat goes to the opponent driver, which drives it on at its
// knock-out speed.
TEST(WholeRace, AKnockedOutPlayersBoatIsDrivenOnByTheOpponentDriver) {
  RaceChoice c;
  c.autopilot = false;
  AiRaceWorld r(c);
  r.run(10);  // past the countdown
  ASSERT_TRUE(r.race()->raceStarted);
  engine::Object* p = r.player();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getComponent<zelkar::OpponentControl>(), nullptr) << "the player drives alone";
  r.race()->KnockoutRacer(p);
  auto* driver = p->getComponent<zelkar::OpponentControl>();
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->enabled());
  auto* car = p->getComponent<zelkar::VantorCarController>();
  EXPECT_TRUE(car->aiControlled);
  const engine::Vec3 from = p->transform().position();
  r.run(20);
  EXPECT_FLOAT_EQ(driver->topSpeed, driver->brakeSpeed);
  EXPECT_GT(engine::math::distance(p->transform().position(), from), 100.0f);
  EXPECT_LT(car->speedKmh(), driver->brakeSpeed + 5);
}

// The autopilot set in the menu takes the player's boat once the race spawns it, and
// gives it back when switched off; a knocked-out boat stays with the driver.
TEST(WholeRace, TheAutopilotTakesAndGivesBackThePlayersBoat) {
  RaceChoice c;
  AiRaceWorld r(c);
  engine::Object* p = r.player();
  ASSERT_NE(p, nullptr);
  auto* driver = p->getComponent<zelkar::OpponentControl>();
  ASSERT_NE(driver, nullptr);
  auto* car = p->getComponent<zelkar::VantorCarController>();
  EXPECT_TRUE(car->aiControlled);
  r.run(25);  // the countdown, then some 18 s of racing
  auto* progress = p->getComponent<zelkar::ProgressTracker>();
  EXPECT_GT(progress->progressDistance, 150.0f) << "the autopilot drives the course";

  EXPECT_TRUE(zelkar::setAutopilot(r.w.engine(), false));
  EXPECT_FALSE(driver->enabled());
  EXPECT_FALSE(car->aiControlled);
  EXPECT_EQ(car->throttleInput, 0.0f);
  r.run(8);
  EXPECT_LT(car->speedKmh(), 15.0f) << "nobody drives: the boat coasts to a stop";

  EXPECT_TRUE(zelkar::setAutopilot(r.w.engine(), true));
  EXPECT_TRUE(driver->enabled());
  EXPECT_TRUE(car->aiControlled);
  r.race()->KnockoutRacer(p);
  EXPECT_TRUE(zelkar::setAutopilot(r.w.engine(), false));
  EXPECT_TRUE(driver->enabled()) << "a knocked-out player's boat keeps the opponent driver";
  EXPECT_TRUE(car->aiControlled);
}

// The same seed runs the same race: every racer is at the same place at every second.
TEST(WholeRace, TheSameSeedRunsTheSameRace) {
  auto trace = [] {
    RaceChoice c;
    c.difficulty = 1;
    AiRaceWorld r(c);
    std::vector<float> path;
    for (int s = 0; s < 60; ++s) {
      r.run(1);
      for (zelkar::Statistics* racer : r.racers()) {
        const engine::Vec3 p = racer->transform().position();
        path.insert(path.end(), {p.x, p.y, p.z});
      }
    }
    return path;
  };
  const std::vector<float> first = trace();
  const std::vector<float> second = trace();
  ASSERT_EQ(first.size(), 60u * 5 * 3);
  EXPECT_EQ(first, second);
}

}  // namespace
