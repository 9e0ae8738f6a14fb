#include "race/RaceClock.h"

#include "race/DecimalText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelkar {

namespace {

// Beyond this the whole-number casts below would overflow; no race gets near it.
constexpr float kLongestClock = 1.0e7f;

}  // namespace

std::string FormatTime(float seconds) {
  const float t = std::clamp(seconds, -kLongestClock, kLongestClock);
  const int minutes = static_cast<int>(std::floor(t / 60.0f));
  // Truncation toward zero and a remainder that keeps the sign, like the clock's
  // original integer arithmetic. The product stays in float on purpose: 1.15 s must
  // read 15 hundredths, which a double product would turn into 14.
  const int secs = static_cast<int>(t) % 60;
  const float hundredthsOfSecond = t * 100.0f;
  const int hundredths = static_cast<int>(hundredthsOfSecond) % 100;
  // Three signed numbers and two colons at most, made into the string in one go.
  char text[3 * 21 + 2];
  char* end = writeDecimal(text, minutes, 2);
  *end++ = ':';
  end = writeDecimal(end, secs, 2);
  *end++ = ':';
  end = writeDecimal(end, hundredths, 2);
  return std::string(text, end);
}

}  // namespace zelkar
