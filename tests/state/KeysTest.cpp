// The key texts of the saved game state: letter for letter, one type each, and the
// composed keys built by plain concatenation.
#include "state/Keys.h"

#include "engine/storage/SqliteStorage.h"
#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using state::KeyType;

// Checks the saved-state key names against a second, hand-typed copy and against what reaches the
// disk. The fixed keys are compared with state::fixedKeys() position by position, so both lists
// must keep the same order and length. They are then written through a SQLite store and their type
// column is read back over a separate raw connection. The composed keys need no storage: each
// builder's result is compared with a literal text.
struct FixedKeyCase {
  // A reference to the constant itself, so the table holds no copy and the constant must outlive
  // it.
  const std::string& constant;
  // Spelling, capitals and spaces are all part of a key. Tidying one, such as "PlyerMatSelDB",
  // makes a different key, and values saved under the old text would no longer be found.
  const char* text;
  KeyType type;
};

// The texts are typed out again here on purpose: a slip in Keys.h must not pass by
// being compared with itself.
const FixedKeyCase kFixedKeys[] = {
    {state::kRaceTypeDb, "RaceTypeDb", KeyType::Int},
    {state::kLapNoDb, "LapNoDb", KeyType::Int},
    {state::kAiRacerNoDb, "AiRacerNoDb", KeyType::Int},
    {state::kDifficultyDb, "DifficultyDb", KeyType::Int},
    {state::kPlayerVehicle, "PlayerVehicle", KeyType::String},
    {state::kPlyerMatSelDB, "PlyerMatSelDB", KeyType::Int},
    {state::kPlayerName, "PlayerName", KeyType::String},
    {state::kCashDB, "CashDB", KeyType::Int},
    {state::kBoatTwoPurcahsed, "BoatTwoPurcahsed", KeyType::Int},
    {state::kBoatThreePurcahsed, "BoatThreePurcahsed", KeyType::Int},
    {state::kNosOff, "NosOff", KeyType::Int},
    {state::kNext, "Next", KeyType::Int},
    {state::kScore, "Score", KeyType::Int},
    {state::kSelectcar, "selectcar", KeyType::Int},
    {state::kLevelslockAA, "levelslockAA", KeyType::Int},
    {state::kLevelslockBB, "levelslockBB", KeyType::Int},
    {state::kMusic, "Music", KeyType::Int},
    {state::kSoundStatus, "Sound Status", KeyType::String},
    {state::kVibration, "Vibration", KeyType::String},
    {state::kSteering, "Steering", KeyType::String},
    {state::kLanguageSet, "LanguageSet", KeyType::Int},
    {state::kSetPlayerName, "SetPlayerName", KeyType::Int},
    {state::kPrivacyShow, "PrivacyShow", KeyType::Int},
    {state::kTermsShown, "TermsShown", KeyType::Int},
    {state::kUserConsent, "userConsent", KeyType::Int},
    {state::kRemoteConfigCheck, "RemoteConfigCheck", KeyType::Int},
    {state::kExit, "exit", KeyType::Int},
    {state::kRewardAdCallDB, "RewardAdCallDB", KeyType::Int},
    {state::kPauseAdCallDB, "PauseAdCallDB", KeyType::Int},
    {state::kLvlCompleteAdCallDB, "LvlCompleteAdCallDB", KeyType::Int},
    {state::kLvlFailedAdCallDB, "LvlFailedAdCallDB", KeyType::Int},
};

TEST(StateKeysTest, EveryFixedKeyHasItsExactTextAndOneType) {
  const auto& listed = state::fixedKeys();
  // Must stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(listed.size(), std::size(kFixedKeys));
  std::set<std::string> seen;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const FixedKeyCase& want = kFixedKeys[i];
    // The named constant and the listed entry are checked separately: either could be wrong while
    // the other is right.
    EXPECT_EQ(want.constant, want.text);
    EXPECT_EQ(*listed[i].key, want.text);
    EXPECT_EQ(listed[i].type, want.type) << want.text;
    // insert() reports false for a text already in the set, which catches two entries sharing one
    // key.
    EXPECT_TRUE(seen.insert(*listed[i].key).second) << "listed twice: " << want.text;
  }
}

// On disk each key is stored under its exact text with the type it is always used with.
TEST(StateKeysTest, EveryFixedKeyIsStoredUnderItsTextWithItsType) {
  state_test::ScratchDir dir;
  const auto file = dir / "save.db";
  {
    // The inner scope closes the store before the raw connection opens the same file.
    engine::SqliteStorage store(file);
    for (const auto& info : state::fixedKeys()) {
      // The values are arbitrary; only the setter matters, since it decides the type stored with
      // the key.
      if (info.type == KeyType::Int) store.setInt(*info.key, 1);
      if (info.type == KeyType::String) store.setString(*info.key, "True");
    }
    ASSERT_TRUE(store.flush());
  }
  state_test::RawDb raw(file);
  for (const FixedKeyCase& want : kFixedKeys) {
    const std::string key = want.text;
    const char* type = want.type == KeyType::Int ? "int" : "string";
    // The query returns every matching row, so comparing with a one-element list also fails when
    // the key is missing, which gives an empty list.
    EXPECT_EQ(raw.column("SELECT type FROM prefs WHERE key = ?1", &key), std::vector<std::string>{type}) << key;
  }
}

// A key as its builder returned it, beside the full text it must equal.
struct ComposedCase {
  std::string key;
  const char* expected;
};

class StateComposedKeyTest : public testing::TestWithParam<ComposedCase> {};

TEST_P(StateComposedKeyTest, IsThePlainConcatenation) { EXPECT_EQ(GetParam().key, GetParam().expected); }

// Numbers are appended without padding, so 1, 10 and 123 give "car1", "car10" and "car123". Level
// names go in unchanged, spaces included: "Ring Level 2" gives "BestTimeRing Level 2".
INSTANTIATE_TEST_SUITE_P(Cases, StateComposedKeyTest,
                         testing::Values(ComposedCase{state::carKey(1), "car1"},
                                         ComposedCase{state::carKey(10), "car10"},
                                         ComposedCase{state::carKey(123), "car123"},
                                         ComposedCase{state::bestTimeKey("Level3"), "BestTimeLevel3"},
                                         ComposedCase{state::bestTimeFloatKey("Level3"), "BestTimeFloatLevel3"},
                                         ComposedCase{state::bestTimeKey("Ring Level 2"), "BestTimeRing Level 2"},
                                         ComposedCase{state::easyUnlockedLevelKey(2), "EUnlockedLevel2"},
                                         ComposedCase{state::mediumUnlockedLevelKey(9), "MUnlockedLevel9"},
                                         ComposedCase{state::hardUnlockedLevelKey(12), "HUnlockedLevel12"}));

// Difficulties 0, 1 and 2 select the letters E, M and H, and the level number follows the fixed
// middle part: (1, 5) gives "MUnlockedLevel5". The result is an optional, so callers must handle a
// difficulty that has no key.
TEST(StateKeysTest, UnlockKeyFollowsTheDifficultyLetter) {
  EXPECT_EQ(state::unlockedLevelKey(0, 2), "EUnlockedLevel2");
  EXPECT_EQ(state::unlockedLevelKey(1, 5), "MUnlockedLevel5");
  EXPECT_EQ(state::unlockedLevelKey(2, 12), "HUnlockedLevel12");
  // Any other difficulty opens no level.
  EXPECT_EQ(state::unlockedLevelKey(3, 5), std::nullopt);
  // A value below the range is refused just like one above it.
  EXPECT_EQ(state::unlockedLevelKey(-1, 5), std::nullopt);
}

}  // namespace
