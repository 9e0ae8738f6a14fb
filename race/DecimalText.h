#pragma once
// Whole numbers written as decimal text by hand. The race's clocks, positions and laps
// are composed every frame for every racer; these write straight into a caller's buffer
// with no allocation and no formatting library.

namespace zelkar {

/// Writes `v` at `out` with at least `minDigits` digits (zeros in front, after the sign:
/// -5 with two digits is "-05") and returns the end. Needs room for 21 characters.
inline char* writeDecimal(char* out, int v, int minDigits = 1) {
  if (v < 0) *out++ = '-';
  unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(v))
                               : static_cast<unsigned long long>(v);
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n < minDigits && n < 20) digits[n++] = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

}  // namespace zelkar
