#include "race/RaceClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace zelkar {

namespace {

// "00" of a whole number: at least two digits, the sign in front ("-05").
void appendTwoDigits(fmt::memory_buffer& out, int v) {
  if (v < 0) out.push_back('-');
  fmt::format_to(std::back_inserter(out), "{:02}", std::abs(v));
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
  fmt::memory_buffer out;
  appendTwoDigits(out, minutes);
  out.push_back(':');
  appendTwoDigits(out, secs);
  out.push_back(':');
  appendTwoDigits(out, hundredths);
  return fmt::to_string(out);
}

}  // namespace zelkar
