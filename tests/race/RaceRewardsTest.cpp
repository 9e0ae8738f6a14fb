// What a finished main race pays and opens: cash by difficulty, the next level of the
// same difficulty (7 opens 9; 8 and 12 open nothing), the nitro switch-off once every
// other level is open, the hand-over flag, once per race.
#include "race/RaceRewards.h"
#include "race/RaceWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using zktest::RaceSetup;
using zktest::RaceWorld;

namespace {

// Indexed by the stored difficulty, so the order has to stay 0, 1, 2.
const char kLetters[3] = {'E', 'M', 'H'};

// Builds the storage key, for example MUnlockedLevel7 for difficulty 1 and level 7. The difficulty
// must be 0 to 2, as it indexes the letters directly.
std::string unlockKey(int difficulty, int level) {
  return std::string(1, kLetters[difficulty]) + "UnlockedLevel" + std::to_string(level);
}

// The unlock keys that hold 1.
std::vector<std::string> openLevels(engine::Storage& s) {
  // Filled by difficulty and then by level, so a test can compare the whole list with an expected
  // one. A key that is absent or holds another value is left out.
  std::vector<std::string> open;
  for (int d = 0; d < 3; ++d)
    for (int level = 1; level <= 12; ++level)
      if (s.getInt(unlockKey(d, level)) == 1) open.push_back(unlockKey(d, level));
  return open;
}

// Ten levels in each of three difficulties make the thirty keys. Levels 1 and 8 are left out.
void openEveryOtherLevel(engine::Storage& s) {
  for (int d = 0; d < 3; ++d)
    for (int level : {2, 3, 4, 5, 6, 7, 9, 10, 11, 12}) s.setInt(unlockKey(d, level), 1);
}

}  // namespace

// The table is indexed by scene number, with no value for 0, 8 and 12. Numbers outside it, such as
// 13 and -1, must also give no level.
TEST(RaceRewards, LevelOpenedByEachLevel) {
  const std::optional<int> expected[13] = {std::nullopt, 2, 3, 4, 5, 6, 7, 9, std::nullopt, 10, 11, 12, std::nullopt};
  for (int scene = 0; scene <= 12; ++scene) {
    SCOPED_TRACE(scene);
    EXPECT_EQ(zelkar::levelOpenedBy(scene), expected[scene]);
  }
  EXPECT_EQ(zelkar::levelOpenedBy(13), std::nullopt);
  EXPECT_EQ(zelkar::levelOpenedBy(-1), std::nullopt);
}

TEST(RaceRewards, AFirstPlaceOpensTheNextLevelOfItsDifficulty) {
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    for (int scene = 1; scene <= 12; ++scene) {
      SCOPED_TRACE("difficulty " + std::to_string(difficulty) + " scene " + std::to_string(scene));
      RaceSetup setup;
      setup.difficulty = difficulty;
      setup.sceneIndex = scene;
      setup.sceneName = "Level" + std::to_string(scene);
      // A new world for each pair, so the list of open levels holds only what this one win opened.
      RaceWorld w(setup);
      w.frames(1);
      w.race()->CalculateRaceRewards(1);
      std::vector<std::string> expected;
      if (scene == 7) expected.push_back(unlockKey(difficulty, 9));
      else if (scene != 8 && scene != 12) expected.push_back(unlockKey(difficulty, scene + 1));
      EXPECT_EQ(openLevels(w.storage()), expected);
      // The hand-over flag is set by the win itself, even on levels 8 and 12, which open nothing.
      EXPECT_EQ(w.storage().getInt(state::kNext), 1);
    }
  }
}

// Difficulty 5 is outside the known three: it pays like the hardest one but opens no level.
TEST(RaceRewards, CashByDifficulty) {
  struct Case {
    int difficulty;
    int cash;
    const char* text;
    bool opens;
  } cases[] = {{0, 1000, "1000+", true}, {1, 2000, "2000+", true}, {2, 3000, "3000+", true}, {5, 3000, "3000+", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    RaceSetup setup;
    setup.difficulty = c.difficulty;
    setup.sceneIndex = 3;
    RaceWorld w(setup);
    // A balance to start from, so the test can tell adding the prize from overwriting the stored
    // cash.
    w.storage().setInt(state::kCashDB, 250);
    w.frames(1);
    EXPECT_FALSE(w.active("Canvas/CashUIPanel")) << "hidden until a win";
    w.race()->CalculateRaceRewards(1);
    EXPECT_EQ(w.storage().getInt(state::kCashDB), 250 + c.cash);
    EXPECT_EQ(w.text("Canvas/CashUIPanel/CashAddText"), c.text);
    EXPECT_TRUE(w.active("Canvas/CashUIPanel"));
    EXPECT_EQ(openLevels(w.storage()).size(), c.opens ? 1u : 0u);
    EXPECT_EQ(w.storage().getInt(state::kLvlCompleteAdCallDB), 1);
  }
}

// One closed key in any of the three difficulties must be enough to keep the switch at 0, and so
// must a second place with everything open.
TEST(RaceRewards, NosOffOnlyWithAllThirtyOtherLevelsOpen) {
  struct Case {
    const char* what;
    int position;
    std::vector<std::string> closed;  // keys put back to 0 after opening every other level
    int nosOff;
  } cases[] = {
      {"all thirty open", 1, {}, 1},
      {"easy 2 closed", 1, {"EUnlockedLevel2"}, 0},
      {"medium 7 closed", 1, {"MUnlockedLevel7"}, 0},
      {"hard 12 closed", 1, {"HUnlockedLevel12"}, 0},
      {"hard 9 closed", 1, {"HUnlockedLevel9"}, 0},
      {"all open but only second place", 2, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaceSetup setup;
    setup.sceneIndex = 8;  // opens nothing, so the test of the others is all that changes
    RaceWorld w(setup);
    openEveryOtherLevel(w.storage());
    // The keys to close are reset after the general opening, which would otherwise set them to 1
    // again.
    for (const std::string& k : c.closed) w.storage().setInt(k, 0);
    EXPECT_FALSE(w.storage().hasKey("EUnlockedLevel8")) << "level 8 is no part of the test";
    w.frames(1);
    w.race()->CalculateRaceRewards(c.position);
    EXPECT_EQ(w.storage().getInt(state::kNosOff), c.nosOff);
  }
}

TEST(RaceRewards, ALostRaceClearsNextAndPaysNothing) {
  RaceWorld w;
  w.storage().setInt(state::kCashDB, 40);
  w.frames(1);
  // Stored as 1 so that the clearing can be seen: a missing key would read 0 as well.
  w.storage().setInt(state::kNext, 1);
  w.race()->CalculateRaceRewards(2);
  EXPECT_EQ(w.storage().getInt(state::kNext), 0);
  EXPECT_EQ(w.storage().getInt(state::kLvlFailedAdCallDB), 1);
  EXPECT_EQ(w.storage().getInt(state::kCashDB), 40);
  EXPECT_TRUE(openLevels(w.storage()).empty());
  // The flag is down once the loss has been booked. The second loss below therefore leaves the
  // hand-over value as the test set it.
  EXPECT_FALSE(w.race()->LevelFailedAd);
  // The loss bookkeeping runs once per race.
  w.storage().setInt(state::kNext, 1);
  w.race()->CalculateRaceRewards(3);
  EXPECT_EQ(w.storage().getInt(state::kNext), 1);
}

// The second call must add nothing: the cash stays at 1000, not 2000, and the flag for the win is
// down.
TEST(RaceRewards, AWinPaysOncePerRaceAndShowsTheResultsSevenSecondsLater) {
  RaceWorld w;
  w.frames(1);
  w.race()->CalculateRaceRewards(1);
  w.race()->CalculateRaceRewards(1);
  EXPECT_EQ(w.storage().getInt(state::kCashDB), 1000);
  EXPECT_FALSE(w.race()->LevelClearAd);
  // 6.9 s and then 7.1 s enclose the moment when the results replace the cash panel.
  w.run(6.9);
  EXPECT_NE(w.race()->state(), zelkar::RaceState::Complete);
  EXPECT_TRUE(w.active("Canvas/CashUIPanel"));
  w.run(0.2);
  EXPECT_EQ(w.race()->state(), zelkar::RaceState::Complete);
  EXPECT_FALSE(w.active("Canvas/CashUIPanel"));
  EXPECT_TRUE(w.active("RaceCanvas/CompletePanel"));
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/MainButton"), "Next");
}

// The scene's own table is separate from the prize by difficulty and has its own currency key. It
// pays lower places too.
TEST(RaceRewards, TheSceneRewardTablePaysByPlace) {
  RaceWorld w;
  w.race()->raceRewards = {{500, "BoatX", ""}, {200, "", "Track9"}};
  w.storage().setInt("Track9", 1);  // already open: not shown again
  w.frames(1);
  // Place 2 takes the second entry of the table: 200 and a track, but no vehicle.
  w.race()->CalculateRaceRewards(2);
  EXPECT_EQ(w.storage().getInt(std::string(zelkar::kGeneralCurrencyKey)), 200);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Won"), "You won : 200 Cr");
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Track"), "");
  EXPECT_EQ(w.storage().getInt(state::kCashDB), 0) << "the general table is not the menu cash";
  // The table still answers a second call with another place: the first entry now unlocks its
  // vehicle and names it on the panel.
  w.race()->CalculateRaceRewards(1);
  EXPECT_EQ(w.storage().getInt("BoatX"), 1);
  EXPECT_EQ(w.text("RaceCanvas/CompletePanel/Vehicle"), "You Unlocked : BoatX");
}
