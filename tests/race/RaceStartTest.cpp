// Start of a main race: the saved choice, the grid, the racers' names and the countdown.
#include "race/DataLoader.h"
#include "race/RaceWorld.h"
#include "vehicle/VantorCarController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using zktest::RaceSetup;
using zktest::RaceWorld;
using zelkar::RaceState;

namespace {

// (time, text) each time the countdown label changes.
std::vector<std::pair<double, std::string>> watchCountdown(RaceWorld& w, double seconds) {
  std::vector<std::pair<double, std::string>> seen;
  // The label's text at the call is the baseline and is not recorded, so the first entry is the
  // first change after it. The time is read after the frame that changed the label, so it is exact
  // to one frame.
  std::string last = w.text("RaceCanvas/Countdown");
  for (int k = 0; k < static_cast<int>(seconds * 60); ++k) {
    w.frames(1);
    std::string now = w.text("RaceCanvas/Countdown");
    if (now != last) seen.emplace_back(w.engine().time().time, now);
    last = now;
  }
  return seen;
}

}  // namespace

TEST(RaceStart, CountsDownThreeTwoOneGo) {
  struct Case {
    int language;
    const char* go;
  } cases[] = {{0, "GO!"}, {1, "去!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.go);
    RaceSetup s;
    s.language = c.language;
    RaceWorld w(s);
    // Nine seconds reach past the last expected change at 8 s, so a label that kept changing would
    // give a sixth entry. The size check has to end the test on a mismatch, because the loop below
    // indexes five entries.
    auto seen = watchCountdown(w, 9);
    ASSERT_EQ(seen.size(), 5u);
    const char* texts[5] = {"3", "2", "1", c.go, ""};
    // 3 s of delay, then a number a second, "GO!" a second (and a frame) after "1".
    const double times[5] = {4, 5, 6, 7, 8};
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(seen[k].second, texts[k]);
      // The tolerance is three frames of 1/60 s, which leaves room for the extra frame after "1".
      EXPECT_NEAR(seen[k].first, times[k], 0.05);
    }
    EXPECT_TRUE(w.race()->raceStarted);
  }
}

TEST(RaceStart, TheRaceStartsOnlyWithGo) {
  RaceWorld w;
  // "GO!" comes at about 7 s: 6.9 s stops just short of it and the next 0.2 s crosses it. One more
  // second brings the run to 8.1 s, and as the player's total counts from "GO!" it reads about 1.1
  // s.
  w.run(6.9);
  EXPECT_EQ(w.race()->state(), RaceState::Racing) << "racing from the first countdown step";
  EXPECT_FALSE(w.race()->raceStarted);
  EXPECT_FLOAT_EQ(w.playerStats()->totalTimeCounter, 0);
  w.run(0.2);
  EXPECT_TRUE(w.race()->raceStarted);
  w.run(1);
  EXPECT_NEAR(w.playerStats()->totalTimeCounter, 1.1f, 0.1f);
}

TEST(RaceStart, PausingStopsTheCountdown) {
  RaceWorld w;
  w.run(4.5);
  ASSERT_EQ(w.text("RaceCanvas/Countdown"), "3");
  // PauseRace is a toggle: this call stops the time scale, and the same call further down sets it
  // back to 1.
  w.race()->PauseRace();
  EXPECT_EQ(w.race()->state(), RaceState::Paused);
  EXPECT_EQ(w.engine().time().timeScale, 0);
  w.run(10);
  EXPECT_EQ(w.text("RaceCanvas/Countdown"), "3");
  EXPECT_FALSE(w.race()->raceStarted);
  w.race()->PauseRace();
  EXPECT_EQ(w.race()->state(), RaceState::Racing);
  EXPECT_EQ(w.engine().time().timeScale, 1);
  // The ten paused seconds count for nothing, so this reaches 4.5 + 0.45 = 4.95 s of game time,
  // just before the step to "2" at 5 s. The next 0.1 s passes that step, and two more seconds
  // reach 7.05 s, after "GO!".
  w.run(0.45);
  EXPECT_EQ(w.text("RaceCanvas/Countdown"), "3");
  w.run(0.1);
  EXPECT_EQ(w.text("RaceCanvas/Countdown"), "2") << "the countdown goes on where it stopped";
  w.run(2);
  EXPECT_TRUE(w.race()->raceStarted);
}

TEST(RaceStart, TheSavedChoiceSetsRaceTypeLapsAndRacers) {
  struct Case {
    int raceType, laps, racers;
    zelkar::RaceType type;
    zelkar::TimerType timer;
    // Lap knock-out ignores the saved laps and runs one lap fewer than there are racers: 4 racers
    // give 3 laps although 5 were saved. A single racer is raised to 2, which gives 1 lap.
    int spawned, totalLaps;
    bool checkpointsShown;
  } cases[] = {
      {0, 3, 4, zelkar::RaceType::Circuit, zelkar::TimerType::CountUp, 4, 3, false},
      {0, 2, 9, zelkar::RaceType::Circuit, zelkar::TimerType::CountUp, 5, 2, false},   // five grid slots
      {0, 0, 0, zelkar::RaceType::Circuit, zelkar::TimerType::CountUp, 1, 1, false},   // at least one of each
      {1, 2, 3, zelkar::RaceType::Checkpoints, zelkar::TimerType::CountDown, 3, 2, true},
      {2, 5, 4, zelkar::RaceType::LapKnockout, zelkar::TimerType::CountUp, 4, 3, false},
      {2, 5, 1, zelkar::RaceType::LapKnockout, zelkar::TimerType::CountUp, 2, 1, false},  // two racers, one lap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.raceType) + " racers " + std::to_string(c.racers));
    RaceSetup s;
    s.raceType = c.raceType;
    s.laps = c.laps;
    s.racers = c.racers;
    RaceWorld w(s);
    w.frames(1);
    EXPECT_EQ(w.race()->_raceType, c.type);
    EXPECT_EQ(w.race()->timerType, c.timer);
    EXPECT_EQ(w.racers().size(), static_cast<std::size_t>(c.spawned));
    EXPECT_EQ(w.race()->totalRacers, c.spawned);
    EXPECT_EQ(w.race()->totalLaps, c.totalLaps);
    EXPECT_EQ(w.active("CheckPointObjects"), c.checkpointsShown);
    EXPECT_EQ(w.ranks()->currentRacers, c.spawned);
  }
}

TEST(RaceStart, AnUnknownSavedRaceTypeKeepsTheScenes) {
  RaceSetup s;
  s.raceType = 7;
  RaceWorld w(s);
  // Set before the first frame, which must leave it alone: the saved 7 is none of the three types
  // the menu writes. The timer still follows the kept type, so checkpoints count down.
  w.race()->_raceType = zelkar::RaceType::Checkpoints;
  w.frames(1);
  EXPECT_EQ(w.race()->_raceType, zelkar::RaceType::Checkpoints);
  EXPECT_EQ(w.race()->timerType, zelkar::TimerType::CountDown);
}

TEST(RaceStart, RacersTakeTheGridWithTheirNames) {
  RaceSetup s;
  s.racers = 5;
  RaceWorld w(s);
  // Rank 3 puts the player's boat in the third slot; the opponents fill slots 1, 2, 4 and 5 in the
  // order of their list.
  w.race()->playerStartRank = 3;
  w.race()->playerName = "Zandor";
  // A 1 is stored first so that the 0 read after the frame shows a real write and not merely a key
  // that was never set.
  w.storage().setInt(state::kNext, 1);
  w.frames(1);
  EXPECT_EQ(w.storage().getInt(state::kNext), 0) << "every race starts with Next = 0";

  const char* slots[5] = {"Grid/Slot1", "Grid/Slot2", "Grid/Slot3", "Grid/Slot4", "Grid/Slot5"};
  const char* objects[5] = {"Rival A", "Rival B", "Speeder", "Rival C", "Rival D"};  // in list order
  std::set<std::string> names;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(objects[k]);
    engine::Object* racer = w.scene().find(objects[k]);
    ASSERT_TRUE(racer) << "the copies lose their \"(Clone)\"";
    engine::Vec3 slot = w.scene().find(slots[k])->transform().position();
    EXPECT_NEAR(engine::math::distance(racer->transform().position(), slot), 0, 1e-4f);
    auto* stats = racer->getComponent<zelkar::Statistics>();
    ASSERT_TRUE(stats);
    EXPECT_TRUE(racer->getComponent<zelkar::ProgressTracker>());
    names.insert(stats->racerName);
    EXPECT_TRUE(w.scene().find(stats->racerName + " Progress Tracker")) << "the look-ahead target";
  }
  EXPECT_EQ(w.playerStats()->racerName, "Zandor");
  EXPECT_EQ(&w.playerStats()->object(), w.scene().find("Speeder"));
  // A set drops duplicates, so five entries mean five different names. The names text in RaceWorld
  // has a carriage return after "Ava" and a blank line after "Bo"; neither may show up in a name
  // or as one.
  EXPECT_EQ(names, (std::set<std::string>{"Zandor", "Ava", "Bo", "Cyd", "Dee"})) << "names from the list, no repeats";
}

TEST(RaceStart, WithoutNamesOpponentsKeepTheirTemplateNames) {
  RaceSetup s;
  s.racers = 3;
  RaceWorld w(s);
  w.race()->racerNames = std::make_shared<engine::TextAsset>();  // a names text with no names
  w.frames(1);
  std::set<std::string> names;
  for (zelkar::Statistics* r : w.racers()) names.insert(r->racerName);
  EXPECT_EQ(names, (std::set<std::string>{"You", "Rival A", "Rival B"}));
}

TEST(RaceStart, ARandomPlayerSlotIsNeverTheLast) {
  std::set<int> seen;
  // Fixed seeds keep the result repeatable. Ranks 1 to 3 must each turn up and 4 must not; an even
  // draw from 1 to 4 would miss 4 in 24 tries only about once in a thousand times.
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    RaceSetup s;
    s.racers = 4;
    zktest::RaceWorld w(s);
    // The reseed has to come before the first frame, because the player's slot is drawn there.
    w.engine().random().reseed(seed);
    w.race()->_playerSpawnPosition = zelkar::PlayerSpawnPosition::Randomized;
    w.frames(1);
    seen.insert(w.race()->playerStartRank);
    EXPECT_EQ(w.racers().size(), 4u);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST(RaceStart, WithoutAPlayerBoatNobodyIsPlaced) {
  RaceSetup s;
  s.racers = 3;
  RaceWorld w(s);
  w.race()->playerCar.reset();
  w.frames(1);
  EXPECT_TRUE(w.racers().empty());
  // Ten seconds are well past the 7 s at which a race with racers would have started.
  w.run(10);
  EXPECT_EQ(w.race()->state(), RaceState::StartingGrid) << "no countdown without racers";
}

TEST(RaceStart, TheDataLoaderReadsTheSavedBoatAndName) {
  struct Case {
    const char* vehicle;  // null: key absent
    const char* name;
    bool keepsBoat;
    const char* racerName;
  } cases[] = {
      {nullptr, nullptr, true, "You"},
      {nullptr, "", true, "You"},
      {nullptr, "Mira", true, "Mira"},
      {"NoSuchBoat", "Mira", false, "Mira"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vehicle ? c.vehicle : "(none)");
    RaceWorld w;
    // A null writes nothing, which keeps an absent key apart from an empty string. An empty name
    // still leaves "You" in place, while an unknown vehicle clears the boat the constructor had
    // set.
    if (c.vehicle) w.storage().setString(state::kPlayerVehicle, c.vehicle);
    if (c.name) w.storage().setString(state::kPlayerName, c.name);
    w.scene().findObjectOfType<zelkar::DataLoader>()->LoadRacePreferences();
    EXPECT_EQ(static_cast<bool>(w.race()->playerCar), c.keepsBoat);
    EXPECT_EQ(w.race()->playerName, c.racerName);
  }
}

TEST(RaceStart, BoatsAreHeldOnTheGridUntilGo) {
  RaceSetup s;
  s.racers = 2;
  RaceWorld w(s);
  // The controller goes into the templates before the first frame, when the racers are copied from
  // them. Two racers are the player and one opponent, so one opponent template is enough.
  for (auto* t : {&w.race()->playerCar, &w.race()->opponentCars[0]})
    (*t)->doc["components"].push_back({{"type", "VantorCarController"}});
  w.frames(1);
  std::vector<zelkar::VantorCarController*> boats;
  w.scene().findObjectsOfType(boats);
  ASSERT_EQ(boats.size(), 2u);
  for (auto* b : boats) EXPECT_FALSE(b->canControl);
  w.run(1.6);
  ASSERT_TRUE(w.race()->Vantor_CarControllerV3Script);
  EXPECT_EQ(w.race()->Vantor_CarControllerV3Script.get(), boats[0]) << "the first one the scene search finds";
  EXPECT_FALSE(boats[0]->raceStart);
  // 1.6 + 5.5 = 7.1 s, just after "GO!".
  w.run(5.5);
  ASSERT_TRUE(w.race()->raceStarted);
  for (auto* b : boats) EXPECT_TRUE(b->canControl);
  EXPECT_TRUE(boats[0]->raceStart);
}
