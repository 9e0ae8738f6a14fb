/*
 * Keeps two lists, the racers still racing and those knocked out, and joins them into racerRanks
 * with places counted from 1. RefreshRacerCount() rebuilds both from the scene, so it has to run
 * after spawning; RacerKnockedOut() moves one racer across. Both finish with UpdateRanks(), which
 * also runs every frame.
 */
#include "race/RankManager.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "race/ProgressTracker.h"
#include "race/Statistics.h"

#include <algorithm>

namespace zelkar {

engine::Handle<RankManager> RankManager::instance;

void RankManager::awake() { instance = this; }

void RankManager::RefreshRacerCount() {
  std::vector<Statistics*> found;
  scene().findObjectsOfType<Statistics>(found);
  active_.clear();
  out_.clear();
  int order = 0;
  for (Statistics* s : found) {
    if (s->knockedOut) {
      out_.push_back(s);
      continue;
    }
    active_.push_back({s, s->object().getComponent<ProgressTracker>(), order++, 0});
  }
  totalRacers = static_cast<int>(found.size());
  racerRanks.reserve(found.size());
  UpdateRanks();
}

void RankManager::RacerKnockedOut(Statistics& racer) {
  auto it = std::find_if(active_.begin(), active_.end(), [&](const Entry& e) { return e.stats.get() == &racer; });
  // A racer that is unknown or already out is ignored, so it cannot enter out_ twice.
  if (it == active_.end()) return;
  active_.erase(it);
  out_.push_back(&racer);
  UpdateRanks();
}

void RankManager::UpdateRanks() {
  for (Entry& e : active_) {
    const Statistics* s = e.stats.get();
    const ProgressTracker* t = e.tracker.get();
    const float completion = t ? t->raceCompletion : 0.0f;
    // The old rank breaks ties: at equal completion 0.5, ranks 2 and 3 give 0.4998 and 0.4997, so
    // rank 2 stays ahead. Keys are all computed before sorting, because the ranks they use are
    // overwritten below.
    e.key = completion - (s ? static_cast<float>(s->rank) : 0.0f) / 10000.0f;
  }
  std::sort(active_.begin(), active_.end(),
            [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key > b.key : a.order < b.order; });
  racerRanks.clear();
  int place = 1;
  for (Entry& e : active_) {
    if (Statistics* s = e.stats.get()) s->rank = place;
    racerRanks.push_back(e.stats);
    ++place;
  }
  // The latest to drop out ranks right behind the racers still in the race.
  for (auto it = out_.rbegin(); it != out_.rend(); ++it) {
    // With four racing and two out, the latest to drop out gets place 5 and the first gets 6.
    if (Statistics* s = it->get()) s->rank = place;
    racerRanks.push_back(*it);
    ++place;
  }
  currentRacers = static_cast<int>(active_.size());
}

Statistics* RankManager::lastActiveRacer() const {
  // Relies on the order of the last sort and walks from the back, passing over racers that no
  // longer exist.
  for (auto it = active_.rbegin(); it != active_.rend(); ++it)
    if (Statistics* s = it->stats.get()) return s;
  return nullptr;
}

void RankManager::reflect(engine::TypeBuilder<RankManager>& t) {
  using C = RankManager;
  t.classField("instance", &C::instance)
      .field("racerRanks", &C::racerRanks)
      .field("totalRacers", &C::totalRacers)
      .field("currentRacers", &C::currentRacers)
      .op("RefreshRacerCount", &C::RefreshRacerCount)
      .op("UpdateRanks", &C::UpdateRanks);
}

}  // namespace zelkar
