// The settings stored as text: the exact "True"/"False" and "true"/"false" families, and
// the rewrite of sound and vibration at menu start.
#include "state/Settings.h"

#include "state/Keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::MemoryStorage;

// One stored text (or none) and what each exact reader makes of it.
struct SpellingCase {
  // Empty means the key is never written, which differs from a stored empty text.
  std::optional<std::string> stored;
  // At most one of these is true in a case, because the four readers look for four different
  // spellings.
  bool isTrue, isFalse, isLowerTrue, isLowerFalse;
};

class StateSpellingTest : public testing::TestWithParam<SpellingCase> {};

// Runs all four readers on the same stored text, so a reader that ignored case or trimmed spaces
// would answer true where its flag says false. "True " with a trailing space, for example, must be
// false for each of them.
TEST_P(StateSpellingTest, OnlyTheExactSpellingCounts) {
  const SpellingCase& c = GetParam();
  MemoryStorage store;
  const std::string key = "Any Setting";
  // For the case without a text the key stays absent, and the readers must answer false rather
  // than fail.
  if (c.stored) store.setString(key, *c.stored);
  EXPECT_EQ(state::isTrue(store, key), c.isTrue);
  EXPECT_EQ(state::isFalse(store, key), c.isFalse);
  EXPECT_EQ(state::isLowerTrue(store, key), c.isLowerTrue);
  EXPECT_EQ(state::isLowerFalse(store, key), c.isLowerFalse);
}

INSTANTIATE_TEST_SUITE_P(Cases, StateSpellingTest,
                         testing::Values(SpellingCase{"True", true, false, false, false},
                                         SpellingCase{"False", false, true, false, false},
                                         SpellingCase{"true", false, false, true, false},
                                         SpellingCase{"false", false, false, false, true},
                                         SpellingCase{"TRUE", false, false, false, false},
                                         SpellingCase{" True", false, false, false, false},
                                         SpellingCase{"True ", false, false, false, false},
                                         SpellingCase{"1", false, false, false, false},
                                         SpellingCase{"", false, false, false, false},
                                         SpellingCase{std::nullopt, false, false, false, false}));

// Writes through the key constants but reads by literal text, so this also fails if a constant's
// text changes.
TEST(StateSettingsTest, WritersUseTheirFamilysSpelling) {
  MemoryStorage store;
  state::writeTrueFalse(store, state::kSoundStatus, true);
  state::writeTrueFalse(store, state::kVibration, false);
  state::writeLowerTrueFalse(store, "lower on", true);
  state::writeLowerTrueFalse(store, "lower off", false);
  EXPECT_EQ(store.getString("Sound Status"), "True");
  EXPECT_EQ(store.getString("Vibration"), "False");
  EXPECT_EQ(store.getString("lower on"), "true");
  EXPECT_EQ(store.getString("lower off"), "false");
}

// Three stages on one store: absent, then "true", then "True". Only the last turns the settings
// on, so a lower-case value written by mistake reads as off.
TEST(StateSettingsTest, SoundAndVibrationAreOnOnlyForCapitalTrue) {
  MemoryStorage store;
  EXPECT_FALSE(state::soundOn(store));
  EXPECT_FALSE(state::vibrationOn(store));
  store.setString("Sound Status", "true");
  store.setString("Vibration", "true");
  EXPECT_FALSE(state::soundOn(store));
  EXPECT_FALSE(state::vibrationOn(store));
  store.setString("Sound Status", "True");
  store.setString("Vibration", "True");
  EXPECT_TRUE(state::soundOn(store));
  EXPECT_TRUE(state::vibrationOn(store));
}

// The stored text answers the opposite question: "false" selects the wheel, and everything else,
// the capitalised "False" included, leaves the buttons.
TEST(StateSettingsTest, SteeringWheelOnlyForLowerCaseFalse) {
  MemoryStorage store;
  EXPECT_FALSE(state::steeringWheelChosen(store));  // absent: on-screen buttons
  for (const char* buttons : {"true", "False", "FALSE", ""}) {
    store.setString("Steering", buttons);
    EXPECT_FALSE(state::steeringWheelChosen(store)) << buttons;
  }
  store.setString("Steering", "false");
  EXPECT_TRUE(state::steeringWheelChosen(store));

  // The writer turns its argument round in the same way: choosing the wheel stores "false".
  // Changing only the reader or only the writer would swap the player's choice on the next load.
  state::writeSteeringWheelChosen(store, false);
  EXPECT_EQ(store.getString("Steering"), "true");
  state::writeSteeringWheelChosen(store, true);
  EXPECT_EQ(store.getString("Steering"), "false");
}

// Records a copy of the stored values at every flush, to see what each flush covered.
class RecordingStorage final : public engine::Storage {
 public:
  // Stands in for a write to disk. The "<absent>" default keeps a missing key apart from an empty
  // one, and clearing dirty_ leaves nothing pending, as after a successful flush.
  bool flush() override {
    flushed.push_back({getString("Sound Status", "<absent>"), getString("Vibration", "<absent>")});
    dirty_.clear();
    return true;
  }
  // One pair per flush, in call order: sound first, then vibration.
  std::vector<std::pair<std::string, std::string>> flushed;
};

// The two texts before the menu starts, where an empty optional means no key, and the texts
// expected afterwards.
struct NormaliseCase {
  std::optional<std::string> sound, vibration;
  const char* soundAfter;
  const char* vibrationAfter;
};

class StateNormaliseTest : public testing::TestWithParam<NormaliseCase> {};

// With sound "false" and vibration "FALSE", the first flush must hold "True" and "FALSE", the
// second "True" and "True". Only the exact "False" survives, so a setting in another spelling
// comes back on.
TEST_P(StateNormaliseTest, FalseStaysFalseAndAnythingElseBecomesTrue) {
  const NormaliseCase& c = GetParam();
  RecordingStorage store;
  if (c.sound) store.setString("Sound Status", *c.sound);
  if (c.vibration) store.setString("Vibration", *c.vibration);
  store.setString("Steering", "False");

  const auto result = state::normaliseSettingsAtMenuStart(store);

  EXPECT_EQ(store.getString("Sound Status"), c.soundAfter);
  EXPECT_EQ(store.getString("Vibration"), c.vibrationAfter);
  // The returned flags must agree with the rewritten texts. The std::string makes this a
  // comparison of characters instead of pointers.
  EXPECT_EQ(result.sound, std::string(c.soundAfter) == "True");
  EXPECT_EQ(result.vibration, std::string(c.vibrationAfter) == "True");
  EXPECT_EQ(store.getString("Steering"), "False");  // steering is only ever read

  // Two flushes: the first right after sound, before vibration is touched.
  ASSERT_EQ(store.flushed.size(), 2u);
  EXPECT_EQ(store.flushed[0].first, c.soundAfter);
  // Vibration must still be as the case set it up, or absent, which proves that the first flush
  // came before its rewrite.
  EXPECT_EQ(store.flushed[0].second, c.vibration.value_or("<absent>"));
  EXPECT_EQ(store.flushed[1].first, c.soundAfter);
  EXPECT_EQ(store.flushed[1].second, c.vibrationAfter);
}

// The pairs with "False" and "True" already have their final texts, yet the test still expects
// both flushes for them.
INSTANTIATE_TEST_SUITE_P(Cases, StateNormaliseTest,
                         testing::Values(NormaliseCase{std::nullopt, std::nullopt, "True", "True"},
                                         NormaliseCase{"False", "False", "False", "False"},
                                         NormaliseCase{"True", "False", "True", "False"},
                                         NormaliseCase{"False", "True", "False", "True"},
                                         NormaliseCase{"false", "FALSE", "True", "True"},
                                         NormaliseCase{"", "off", "True", "True"}));

}  // namespace
