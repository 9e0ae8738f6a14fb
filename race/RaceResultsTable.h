#pragma once
// The rows of the results panel and of the in-race standings. A row is an object with
// child labels "Position", "Name" and "Time" (each a Text; any may be missing). Rows
// beyond the number of racers are hidden.
//   Position  the place: "1", "2", ...
//   Name      the racer's name
//   Time      (results only) the total race time of a finished racer, "Knocked Out" /
//             "撞 了" for a knocked-out one, "Running..." / "运行" for one still racing,
//             "--:--:--" where no time exists
#include "engine/core/Handle.h"

#include <string_view>
#include <vector>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace zelkar {

class Statistics;

/// What the results show as a racer's time.
std::string_view resultTime(const Statistics& racer, bool chinese);

class ResultRows {
 public:
  /// Finds the labels of each row once (the standings are refreshed every frame).
  void bind(const std::vector<engine::Handle<engine::Object>>& rows);
  /// Fills the rows with the racers in rank order; with `withTimes` also the time column.
  void fill(const std::vector<engine::Handle<Statistics>>& racers, bool chinese, bool withTimes);

 private:
  struct Row {
    engine::Handle<engine::Object> row;
    engine::Handle<engine::Text> position, name, time;
  };
  std::vector<Row> rows_;
};

}  // namespace zelkar
