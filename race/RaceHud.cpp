#include "race/RaceHud.h"

#include "engine/ui/Ui.h"
#include "race/RaceTexts.h"

#include <iterator>

namespace zelkar {

void setText(engine::Text* label, std::string_view value) {
  if (label && label->text != value) label->text.assign(value.data(), value.size());
}

namespace {
// A whole number in decimal, as "{}" formats it. Written by hand: the position and lap
// texts are composed every frame.
void appendNumber(fmt::memory_buffer& out, int v) {
  if (v < 0) out.push_back('-');
  unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(v))
                               : static_cast<unsigned long long>(v);
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n > 0) out.push_back(digits[--n]);
}
}  // namespace

std::string_view RaceHud::fraction(const LocalText& prefix, bool chinese, int a, int b) {
  buffer_.clear();
  const std::string_view p = pick(prefix, chinese);
  buffer_.append(p.data(), p.data() + p.size());
  appendNumber(buffer_, a);
  buffer_.push_back('/');
  appendNumber(buffer_, b);
  return {buffer_.data(), buffer_.size()};
}

std::string_view RaceHud::time(const LocalText& prefix, bool chinese, std::string_view clock) {
  buffer_.clear();
  const std::string_view p = pick(prefix, chinese);
  const std::string_view v = clock.empty() ? texts::kNoTime : clock;
  buffer_.append(p.data(), p.data() + p.size());
  buffer_.append(v.data(), v.data() + v.size());
  return {buffer_.data(), buffer_.size()};
}

}  // namespace zelkar
