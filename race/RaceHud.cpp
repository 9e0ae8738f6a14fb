/*
 * Composes the racing texts in one reused buffer and writes them to labels only on a change.
 */
#include "race/RaceHud.h"

#include "engine/ui/Ui.h"
#include "race/DecimalText.h"
#include "race/RaceTexts.h"

#include <iterator>

namespace zelkar {

void setText(engine::Text* label, std::string_view value) {
  if (label && label->text != value) label->text.assign(value.data(), value.size());
}

namespace {
void appendNumber(fmt::memory_buffer& out, int v) {
  // 21 characters is the room writeDecimal asks for.
  char digits[21];
  out.append(digits, writeDecimal(digits, v));
}
}  // namespace

// With the English lap prefix, 2 and 3 give "Lap 2/3". The returned view points into buffer_, so
// the next fraction or time call on the same RaceHud overwrites it; use it before then.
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
