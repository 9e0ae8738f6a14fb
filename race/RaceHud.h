#pragma once
// The racing texts of the player, composed the same way every frame without building
// new strings: a prefix in the player's language followed by the value.
//   position     "Pos " / "位置 " + rank + "/" + racers still in the race
//   lap          "Lap " / "圈" + lap + "/" + total laps
//   current      "Current " / "当前 " + current lap time
//   total        "Total " / "总 " + total race time
//   checkpoints  "CP " / "检查点 " + passed + "/" + checkpoints of the course
//   clock        "Time : " / "时间 : " + the count-down clock
//   previous     "Last " / "最后 " + previous lap, or "--:--:--" before the first lap
//   best         "Best " / "最好 " + stored best lap, or "--:--:--" without one
#include <fmt/format.h>

#include <string_view>

namespace engine {
class Text;
}

namespace zelkar {

struct LocalText;

/// Writes `value` into the label only when it differs (no allocation when unchanged).
void setText(engine::Text* label, std::string_view value);

class RaceHud {
 public:
  /// prefix + a + "/" + b
  std::string_view fraction(const LocalText& prefix, bool chinese, int a, int b);
  /// prefix + time, or prefix + "--:--:--" when the time is empty.
  std::string_view time(const LocalText& prefix, bool chinese, std::string_view clock);

 private:
  fmt::memory_buffer buffer_;
};

}  // namespace zelkar
