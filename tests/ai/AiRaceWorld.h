#pragma once
// A main race on a shipped level, reached the way a player reaches it: the menu scene
// runs first (its start-up writes the boat choice), the race choice is saved as the
// menu's panels save it, the level loads, and the starting grid's Start is pressed.
// Optionally the player's boat is on autopilot from the menu on.
#include "ai/Autopilot.h"
#include "ai/OpponentControl.h"
#include "ai/RaceTally.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "state/Keys.h"
#include "support/TestWorld.h"
#include "vehicle/VantorCarController.h"

#include <string>
#include <vector>

namespace zktest {

struct RaceChoice {
  int level = 1;
  int raceType = 0;  // "RaceTypeDb": 0 circuit, 1 checkpoints, 2 lap knock-out
  int laps = 3;
  int racers = 5;
  int difficulty = 0;  // "DifficultyDb": 0 easy, 1 medium, 2 hard
  bool autopilot = true;
};

class AiRaceWorld {
 public:
  explicit AiRaceWorld(const RaceChoice& c) : choice(c) {
    engine::Engine& e = w.engine();
    if (auto err = e.loadSceneNow(0)) ADD_FAILURE() << err->describe();
    frames(kFps);
    engine::Storage& s = w.storage();
    s.setInt(state::kRaceTypeDb, c.raceType);
    s.setInt(state::kLapNoDb, c.laps);
    s.setInt(state::kAiRacerNoDb, c.racers);
    s.setInt(state::kDifficultyDb, c.difficulty);
    if (c.autopilot) zelkar::setAutopilot(e, true);
    if (auto err = e.loadSceneNow(c.level)) ADD_FAILURE() << err->describe();
    frames(1);
    if (zelkar::RaceManager* r = race()) r->StartCountdown();
  }
  ~AiRaceWorld() {
    // The setting is class-wide: the next test starts without it.
    zelkar::setAutopilot(w.engine(), false);
  }

  zelkar::RaceManager* race() { return zelkar::RaceManager::instance.get(); }
  zelkar::RaceTally* tally() {
    zelkar::RaceManager* r = race();
    return r ? r->object().getComponent<zelkar::RaceTally>() : nullptr;
  }
  engine::Object* player() {
    engine::Object* p = w.scene().findWithTag("Player");
    return p ? p->root() : nullptr;
  }
  std::vector<zelkar::Statistics*> racers() {
    std::vector<zelkar::Statistics*> out;
    w.scene().findObjectsOfType<zelkar::Statistics>(out);
    return out;
  }

  /// Runs until every racer is through (then `after` seconds more), at most `limit`
  /// seconds of race; false when the limit came first.
  bool runToEnd(double limit, double after = 0) {
    const double t0 = w.engine().time().time;
    while (w.engine().time().time - t0 < limit) {
      frames(kFps);
      zelkar::RaceTally* t = tally();
      if (t && t->allDone) {
        w.run(after, kFps);
        return true;
      }
    }
    return false;
  }

  void frames(int n) { w.frames(n, kFps); }
  void run(double seconds) { w.run(seconds, kFps); }

  static constexpr int kFps = 60;
  RaceChoice choice;
  TestWorld w;
};

}  // namespace zktest
