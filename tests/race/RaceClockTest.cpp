// The race clock text: whole minutes rounded down, seconds modulo 60, hundredths modulo 100.
#include "race/RaceClock.h"

#include <gtest/gtest.h>

TEST(RaceClock, FormatsMinutesSecondsAndHundredths) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {
      {0.0f, "00:00:00"},
      {5.0f, "00:05:00"},
      {10.0f, "00:10:00"},
      {7.5f, "00:07:50"},
      {1.15f, "00:01:15"},     // the hundredths are taken in float: 1.15 s is 15, not 14
      {59.999f, "00:59:99"},   // cut, never rounded up to the next second
      {60.0f, "01:00:00"},
      {65.25f, "01:05:25"},
      {125.5f, "02:05:50"},
      {3599.99f, "59:59:99"},
      {6000.0f, "100:00:00"},  // minutes are not wrapped
      {-0.5f, "-01:00:-50"},   // a clock below zero keeps the sign of each part
      {-125.5f, "-03:-05:-50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(zelkar::FormatTime(c.seconds), c.text);
  }
}
