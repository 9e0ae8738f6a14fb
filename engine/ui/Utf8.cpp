/*
 * Counts, cuts and decodes UTF-8 by code point; length and prefix both advance through next, so
 * they agree on how malformed bytes count.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    next(s, i);
    ++n;
  }
  return n;
}

std::string_view prefix(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < s.size(); ++n) next(s, i);
  return s.substr(0, i);
}

void popBack(std::string& s) {
  if (s.empty()) return;
  std::size_t i = s.size() - 1;
  // Step back over continuation bytes to the lead byte of the last character.
  while (i > 0 && isContinuation(static_cast<unsigned char>(s[i])) && s.size() - i < 4) --i;
  s.erase(i);
}

char32_t next(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  // The lead byte tells how many bytes follow. For E2 82 AC it is 2, the mask below keeps 2 from
  // E2, and the loop builds 0x20AC.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra == 0) {
    ++i;
    return c;
  }
  // A stray continuation byte or a sequence cut off by the end of the string uses up one byte, so
  // callers' loops still advance.
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return U'\uFFFD';
  }
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (!isContinuation(byte(i + k))) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace engine::utf8
