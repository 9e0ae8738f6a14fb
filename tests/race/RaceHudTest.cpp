// The racing texts' fractions: prefix in the player's language, then "a/b" exactly as
// decimal formatting writes the two numbers.
#include "race/RaceHud.h"
#include "race/RaceTexts.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace zelkar;

// The gap after the prefix differs by text: the Chinese lap label has none, the position label has
// one. INT_MIN is the hard number, as its positive counterpart does not fit in an int.
TEST(RaceHud, FractionsReadPrefixThenNumbers) {
  struct Case {
    const LocalText* prefix;
    bool chinese;
    int a, b;
    std::string expected;
  };
  const Case cases[] = {
      {&texts::kPosition, false, 3, 5, "Pos 3/5"},
      {&texts::kLap, true, 2, 3, "圈2/3"},
      {&texts::kCheckpoints, false, 0, 12, "CP 0/12"},
      {&texts::kPosition, true, 10, 100, "位置 10/100"},
      {&texts::kLap, false, -7, INT_MIN, "Lap -7/-2147483648"},
      {&texts::kLap, false, INT_MAX, 1, "Lap 2147483647/1"},
  };
  // One hud serves all cases, so characters left over from a longer fraction would show up in a
  // shorter one after it.
  RaceHud hud;
  for (const Case& c : cases) EXPECT_EQ(std::string(hud.fraction(*c.prefix, c.chinese, c.a, c.b)), c.expected);
}

// Passing a and -a puts a sign on either side of the slash, with values around the changes in
// digit count.
TEST(RaceHud, FractionNumbersMatchDecimalFormatting) {
  RaceHud hud;
  for (int a : {-1001, -10, -9, -1, 0, 1, 9, 10, 99, 100, 12345, 999999999})
    EXPECT_EQ(std::string(hud.fraction(texts::kPosition, false, a, -a)), fmt::format("Pos {}/{}", a, -a));
}
