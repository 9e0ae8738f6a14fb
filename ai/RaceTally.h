#pragma once
// A tally of one main race, kept beside the race manager while the autopilot drives
// (see Autopilot.h): for every racer, when it finished or was knocked out, its place,
// and how often the race had to put it back on the course. Scripts read the totals as
// fields ("expect field RaceTally racersRunning 0"); tests and the spectator race read
// the per-racer lines.
//
// A respawn is seen the way the race performs it: the racer's parts (not its root)
// move to the "IgnoreCollision" layer while the racer itself stays in the race. A
// knock-out moves the root as well and is not a respawn.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class Statistics;

/// One racer's line of the tally.
struct RacerTally {
  engine::Handle<Statistics> stats;
  std::string name;
  bool player = false;
  int respawns = 0;
  bool finished = false;
  bool knockedOut = false;
  /// Race seconds (from the start) at the finish / the knock-out; -1 while not.
  double finishTime = -1;
  double knockoutTime = -1;
  /// The place when it finished (0 while not).
  int finishRank = 0;
  /// At a knock-out: the lowest lap among the racers still in the race.
  int fieldLapAtKnockout = 0;
  bool respawning = false;
};

class RaceTally : public engine::Behaviour {
 public:
  int racers = 0;
  /// Racers that have neither finished nor been knocked out.
  int racersRunning = 0;
  int finishedRacers = 0;
  int knockedOutRacers = 0;
  int respawns = 0;
  int mostRespawns = 0;
  /// Racers that needed more respawns than `respawnLimit`.
  int respawnLimit = 2;
  int racersOverRespawnLimit = 0;
  /// The player's place at its finish (0 while it has not finished).
  int playerPlace = 0;
  /// Race seconds from the start until the last racer was through (0 while racing).
  float raceSeconds = 0;
  bool raceStarted = false;
  bool allDone = false;

  const std::vector<RacerTally>& entries() const { return entries_; }
  /// Race seconds since the start (0 before it).
  double raceTime() const;

  void update() override;

  static void reflect(engine::TypeBuilder<RaceTally>& t);

 private:
  void collectRacers();
  void follow(RacerTally& r);
  void recount();
  int lowestLapInRace() const;

  std::vector<RacerTally> entries_;
  double startTime_ = 0;
};

}  // namespace zelkar
