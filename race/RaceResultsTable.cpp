/*
 * Turns a ranked list of racers into the texts of a table of row objects. Label lookup is split
 * from filling: bind searches the children once and keeps handles, and fill writes through them,
 * so fill does nothing until bind has run.
 */
#include "race/RaceResultsTable.h"

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"
#include "race/RaceHud.h"
#include "race/RaceTexts.h"
#include "race/Statistics.h"

#include <fmt/format.h>

namespace zelkar {

namespace {

engine::Text* label(engine::Object& row, std::string_view name) {
  engine::Object* o = row.find(name);
  return o ? o->getComponent<engine::Text>() : nullptr;
}

}  // namespace

std::string_view resultTime(const Statistics& racer, bool chinese) {
  // Knocked out is tested first, so a racer with both flags set shows as knocked out, not with a
  // time.
  if (racer.knockedOut) return pick(texts::kResultKnockedOut, chinese);
  if (!racer.finishedRace) return pick(texts::kResultRunning, chinese);
  return racer.totalRaceTime.empty() ? texts::kNoTime : std::string_view(racer.totalRaceTime);
}

void ResultRows::bind(const std::vector<engine::Handle<engine::Object>>& rows) {
  rows_.clear();
  for (const auto& h : rows) {
    Row r;
    r.row = h;
    if (engine::Object* o = h.get()) {
      r.position = label(*o, "Position");
      r.name = label(*o, "Name");
      r.time = label(*o, "Time");
    }
    // A row whose object is gone is still stored, so index k keeps matching place k + 1.
    rows_.push_back(r);
  }
}

void ResultRows::fill(const std::vector<engine::Handle<Statistics>>& racers, bool chinese, bool withTimes) {
  char place[16];
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    const Row& r = rows_[k];
    engine::Object* row = r.row.get();
    if (!row) continue;
    const Statistics* racer = k < racers.size() ? racers[k].get() : nullptr;
    row->setActive(racer != nullptr);
    if (!racer) continue;
    // format_to_n writes no terminator, so the view needs the returned length.
    auto end = fmt::format_to_n(place, sizeof place, "{}", k + 1);
    setText(r.position.get(), std::string_view(place, end.size));
    setText(r.name.get(), racer->racerName);
    if (withTimes) setText(r.time.get(), resultTime(*racer, chinese));
  }
}

}  // namespace zelkar
