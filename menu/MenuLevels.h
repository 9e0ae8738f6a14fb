#pragma once
// Level buttons and the achievements panel of the menu. Level N of every difficulty is
// build index N; the difficulty only travels in "DifficultyDb". Levels 1 to 10 start
// without reading their unlock key (the lock cover over a locked button takes the
// press); levels 11 and 12 check the key of the chosen difficulty themselves.
//
// An award (one per difficulty) is earned when the ten levels that play can open are
// open: 2-7 and 9-12. A win on level 7 opens level 9, so no level-8 key ever counts.
#include "engine/storage/Storage.h"

#include <string>

namespace zelkar {

class MainMenuBoatVavarir;

class MenuLevels {
 public:
  static constexpr float kLoadDelay = 5.0f;

  explicit MenuLevels(MainMenuBoatVavarir& menu) : menu_(menu) {}

  /// Level_N_Click: remembers the level, shows the loading panel and loads the level's
  /// scene 5 seconds later (the level is read when the load runs).
  void press(int level);
  /// After the achievements panel opens: hides the award cover of every difficulty
  /// whose ten reachable levels are all open.
  void liftAwardCovers();

  /// Levels 11 and 12 open only with the unlock key of the difficulty chosen on the
  /// panel (DifficultyCounter 1 easy, 2 medium, 3 hard).
  static bool gateOpen(const engine::Storage& s, int level, int difficultyCounter);
  /// Keys 2-7 and 9-12 of one set ("DifficultyDb" 0, 1, 2) all hold 1.
  static bool reachableLevelsOpen(const engine::Storage& s, int difficulty);

 private:
  MainMenuBoatVavarir& menu_;
};

}  // namespace zelkar
