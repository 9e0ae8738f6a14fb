#pragma once
// One racer's record in a main race: place, lap, checkpoints, clocks, finish and
// knock-out, plus the path bookkeeping that tells where the racer was last on course
// (for respawns), whether it drives the wrong way, and whether it lies upside down.
//
// The race manager adds this (and a ProgressTracker) to every racer it spawns, so boat
// templates need neither. The racer that is the player is the one whose root object is
// tagged "Player". Laps and checkpoints are counted from trigger events on the racer's
// own object: a volume tagged "FinishLine" or "Finish" counts a lap (only after a whole
// lap), a volume carrying a Checkpoint adds time in a checkpoint race.
// Opponent drivers read `target`, `lastPassedNode`, `finishedRace` and `knockedOut`.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine {
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class Checkpoint;
class ProgressTracker;
class RaceManager;

class Statistics : public engine::Behaviour {
 public:
  // ---- standing ----
  int rank = 1;        // place from 1
  int lap = 1;         // the lap being driven
  int checkpoint = 0;  // time checkpoints passed this lap
  float lapTimeCounter = 0;
  float totalTimeCounter = 0;
  // The clocks as race clock texts ("" until the race runs).
  std::string currentLapTime;
  std::string prevLapTime;
  std::string totalRaceTime;
  std::string bestLapTime;
  bool finishedRace = false;
  bool knockedOut = false;
  std::string racerName;

  // ---- path and recovery ----
  std::vector<engine::Handle<engine::Object>> path;
  std::vector<bool> passednodes;
  int currentNodeNumber = 0;
  engine::Handle<engine::Object> lastPassedNode;
  /// The look-ahead target of this racer's progress tracker.
  engine::Handle<engine::Object> target;
  float registerDistance = 10;
  float dotProduct = 0;  // kept for scripts; no rule reads it
  float reviveTimer = 0;
  float wrongwayTimer = 0;
  bool goingWrongway = false;
  bool passedAllNodes = false;
  /// Time checkpoints already counted in this lap.
  std::vector<engine::Handle<engine::Object>> passedCheckpoints;

  bool isPlayer() const;

  /// Takes the race's path nodes and starting clock (the race manager calls it at spawn).
  void SetUpForRace(RaceManager& race);
  /// The racer drove through the finish volume.
  void PassFinishLine();
  /// The racer drove through a time checkpoint.
  void PassCheckpoint(Checkpoint& cp);
  /// Ends this racer's race (at most once).
  void FinishRace();

  void awake() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void reflect(engine::TypeBuilder<Statistics>& t);

 private:
  void updateClocks(RaceManager& race, float dt);
  void updatePathNodes();
  void updateWrongway(float dt);
  void updateFlip(RaceManager& race, float dt);
  void updateSunk(RaceManager& race);
  void newLap(RaceManager& race);
  void testBestLap(float lapSeconds);
  bool racing(const RaceManager& race) const;

  engine::Handle<engine::Rigidbody> body_;
  engine::Handle<ProgressTracker> tracker_;
};

}  // namespace zelkar
