#pragma once
// Ranks the racers of a main race every frame by their race completion: highest first,
// and on equal completion the better current place stays ahead. Knocked-out racers
// leave the order (the last one out ranks just behind those still racing) and
// `currentRacers` counts the racers still in the race.
//
// Content: one per race scene, on the race manager's object (the race manager adds one
// there when the scene has none).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class Statistics;
class ProgressTracker;

class RankManager : public engine::Behaviour {
 public:
  static engine::Handle<RankManager> instance;

  /// Every racer, best place first (knocked-out racers at the end).
  std::vector<engine::Handle<Statistics>> racerRanks;
  int totalRacers = 0;
  /// Racers still in the race (not knocked out).
  int currentRacers = 0;

  /// Finds every racer of the scene again (after spawning).
  void RefreshRacerCount();
  /// A racer dropped out: it leaves the order.
  void RacerKnockedOut(Statistics& racer);
  /// Recomputes the order and each racer's rank now.
  void UpdateRanks();
  /// The racer in last place among those still racing (null when none).
  Statistics* lastActiveRacer() const;

  void awake() override;
  void update() override { UpdateRanks(); }

  static void reflect(engine::TypeBuilder<RankManager>& t);

 private:
  struct Entry {
    engine::Handle<Statistics> stats;
    engine::Handle<ProgressTracker> tracker;
    int order = 0;  // spawn order: a stable last word on exact ties
    float key = 0;
  };
  std::vector<Entry> active_;
  std::vector<engine::Handle<Statistics>> out_;  // in the order they dropped out
};

}  // namespace zelkar
