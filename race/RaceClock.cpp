#include "race/RaceClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelkar {

namespace {

// "00" of a whole number: at least two digits, the sign in front ("-05"), written at
// `out`; returns the end. Written by hand into a buffer: every racer's clocks are
// formatted every frame, and the whole text is then made in one go, with no allocation.
char* appendTwoDigits(char* out, int v) {
  if (v < 0) *out++ = '-';
  unsigned u = static_cast<unsigned>(v < 0 ? -static_cast<long long>(v) : v);
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (n < 2) digits[n++] = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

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
  // Three signed ten-digit numbers and two colons at most.
  char text[40];
  char* end = appendTwoDigits(text, minutes);
  *end++ = ':';
  end = appendTwoDigits(end, secs);
  *end++ = ':';
  end = appendTwoDigits(end, hundredths);
  return std::string(text, end);
}

}  // namespace zelkar
