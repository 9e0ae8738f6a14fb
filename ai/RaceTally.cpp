/*
 * Watches a running race frame by frame and turns it into totals that scripts can read. While a
 * race manager exists, each update makes sure the racer list is filled, latches the race start,
 * lets every line take over what its Statistics shows, then rebuilds the totals from the lines.
 * That order matters: finish and knock-out times are measured from the start time, and the totals
 * read what the lines have just recorded.
 */
#include "ai/RaceTally.h"

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

#include <algorithm>
#include <climits>

namespace zelkar {

double RaceTally::raceTime() const { return raceStarted ? time().time - startTime_ : 0.0; }

void RaceTally::update() {
  const RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  // Retried each frame until at least one racer is found; after that the list is fixed, so a racer
  // spawned later gets no line.
  if (entries_.empty()) collectRacers();
  if (!raceStarted && race->raceStarted) {
    raceStarted = true;
    startTime_ = time().time;
  }
  for (RacerTally& r : entries_) follow(r);
  recount();
}

void RaceTally::collectRacers() {
  std::vector<Statistics*> found;
  scene().findObjectsOfType<Statistics>(found);
  entries_.reserve(found.size());
  for (Statistics* s : found) {
    RacerTally r;
    r.stats = s;
    r.name = s->racerName;
    r.player = s->isPlayer();
    entries_.push_back(std::move(r));
  }
  racers = static_cast<int>(entries_.size());
}

void RaceTally::follow(RacerTally& r) {
  Statistics* s = r.stats.get();
  if (!s) return;
  if (r.name != s->racerName) r.name = s->racerName;  // names are given after the spawn
  engine::Object& racer = s->object();
  if (s->knockedOut && !r.knockedOut) {
    r.knockedOut = true;
    r.knockoutTime = raceTime();
    // The racer's own knockedOut is already set, so it is left out of this minimum: with it on lap
    // 1 and the others on 2 and 3, the result is 2.
    r.fieldLapAtKnockout = lowestLapInRace();
  }
  if (s->finishedRace && !r.finished) {
    r.finished = true;
    r.finishTime = raceTime();
    r.finishRank = s->rank;
    if (r.player) playerPlace = s->rank;
  }
  const std::vector<engine::Object*>& parts = racer.children();
  const bool partsOut = !parts.empty() && parts.front()->layer() == engine::layers::kIgnoreCollision &&
                        racer.layer() != engine::layers::kIgnoreCollision;
  // Counts the change to parts-out, not the frames spent there: out for 40 frames is one respawn.
  if (partsOut && !r.respawning) ++r.respawns;
  r.respawning = partsOut;
}

int RaceTally::lowestLapInRace() const {
  int lowest = INT_MAX;
  for (const RacerTally& r : entries_)
    if (const Statistics* s = r.stats.get(); s && !s->knockedOut) lowest = std::min(lowest, s->lap);
  return lowest == INT_MAX ? 0 : lowest;
}

void RaceTally::recount() {
  racersRunning = finishedRacers = knockedOutRacers = respawns = mostRespawns = racersOverRespawnLimit = 0;
  for (const RacerTally& r : entries_) {
    if (r.finished) ++finishedRacers;
    if (r.knockedOut) ++knockedOutRacers;
    if (!r.finished && !r.knockedOut) ++racersRunning;
    respawns += r.respawns;
    mostRespawns = std::max(mostRespawns, r.respawns);
    if (r.respawns > respawnLimit) ++racersOverRespawnLimit;
  }
  const bool done = raceStarted && !entries_.empty() && racersRunning == 0;
  // Taken only on the frame the last racer gets through, since raceTime keeps growing afterwards.
  if (done && !allDone) raceSeconds = static_cast<float>(raceTime());
  allDone = done;
}

void RaceTally::reflect(engine::TypeBuilder<RaceTally>& t) {
  using C = RaceTally;
  t.field("racers", &C::racers)
      .field("racersRunning", &C::racersRunning)
      .field("finishedRacers", &C::finishedRacers)
      .field("knockedOutRacers", &C::knockedOutRacers)
      .field("respawns", &C::respawns)
      .field("mostRespawns", &C::mostRespawns)
      .field("respawnLimit", &C::respawnLimit)
      .field("racersOverRespawnLimit", &C::racersOverRespawnLimit)
      .field("playerPlace", &C::playerPlace)
      .field("raceSeconds", &C::raceSeconds)
      .field("raceStarted", &C::raceStarted)
      .field("allDone", &C::allDone);
}

}  // namespace zelkar
