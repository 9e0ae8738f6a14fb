#include "menu/MenuLevels.h"

#include "engine/core/Engine.h"
#include "menu/MainMenuBoatVavarir.h"
#include "state/Keys.h"

namespace zelkar {

namespace {

const engine::OpName kDelayStartLevel{"DelayStartLevel"};

/// Exactly 1 opens a level; an absent key or any other value keeps it locked.
bool isOpen(const engine::Storage& s, int difficulty, int level) {
  auto key = state::unlockedLevelKey(difficulty, level);
  return key && s.getInt(*key) == 1;
}

}  // namespace

bool MenuLevels::gateOpen(const engine::Storage& s, int level, int difficultyCounter) {
  return (difficultyCounter == 1 && isOpen(s, 0, level)) || (difficultyCounter == 2 && isOpen(s, 1, level)) ||
         (difficultyCounter == 3 && isOpen(s, 2, level));
}

bool MenuLevels::reachableLevelsOpen(const engine::Storage& s, int difficulty) {
  static constexpr int kReachable[] = {2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
  for (int level : kReachable)
    if (!isOpen(s, difficulty, level)) return false;
  return true;
}

void MenuLevels::press(int level) {
  MainMenuBoatVavarir& m = menu_;
  // A refused press of level 11 or 12 is silent: no change, no sound.
  if ((level == 11 || level == 12) && !gateOpen(m.engine().storage(), level, m.DifficultyCounter)) return;
  m.LevelLoadCounter = level;
  setShown(m.LoadingPanel, true);
  m.invoke(kDelayStartLevel, kLoadDelay);
  m.playClickSound();
}

void MenuLevels::liftAwardCovers() {
  MainMenuBoatVavarir& m = menu_;
  const engine::Storage& s = m.engine().storage();
  // Covers are only ever lifted here; the scene starts with all three shown.
  if (reachableLevelsOpen(s, 0)) setShown(m.ProfessionalAchiveLock, false);
  if (reachableLevelsOpen(s, 1)) setShown(m.ExpertAchiveLock, false);
  if (reachableLevelsOpen(s, 2)) setShown(m.LegendaryAchiveLock, false);
}

}  // namespace zelkar
