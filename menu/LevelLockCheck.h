#pragma once
// The lock covers of the three level panels: once, before its first frame, each cover of
// levels 2 to 12 of the easy, medium and hard panels is shown while its level is locked
// and hidden when the level's unlock key holds exactly 1. Levels are only won in race
// scenes, so the covers are set again at the next load of the menu.
//
// A cover sits over its level button later in drawing order and takes the press, which
// is what keeps a locked level 2 to 10 from being started from the panel.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <array>

namespace engine {
class Object;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class MainMenuBoatVavarir;

class LevelLockCheck : public engine::Behaviour {
 public:
  static constexpr int kFirstLockedLevel = 2;
  static constexpr int kLastLevel = 12;
  static constexpr int kCoversPerSet = kLastLevel - kFirstLockedLevel + 1;
  using CoverSet = std::array<engine::Handle<engine::Object>, kCoversPerSet>;

  /// ELockLevel2..12, MLockLevel2..12, HLockLevel2..12: the covers by difficulty
  /// ("DifficultyDb" order: easy, medium, hard), index level - 2.
  std::array<CoverSet, 3> covers;
  /// The menu controller; kept for the scene, not used.
  engine::Handle<MainMenuBoatVavarir> MainMenuBoatVavarirScript;

  engine::Object* cover(int difficulty, int level) const { return covers[difficulty][level - kFirstLockedLevel].get(); }

  void start() override;
  static void reflect(engine::TypeBuilder<LevelLockCheck>& t);
};

}  // namespace zelkar
