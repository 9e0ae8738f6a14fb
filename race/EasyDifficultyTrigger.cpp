/*
 * Switches two scene objects on or off once, at start, according to the saved difficulty.
 */
#include "race/EasyDifficultyTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/storage/Storage.h"
#include "state/Keys.h"

namespace zelkar {

void EasyDifficultyTrigger::start() {
  const int difficulty = engine().storage().getInt(state::kDifficultyDb);
  // Each object is tested on its own, so a level may assign just one. With a saved 2 both tests
  // fail and both objects go inactive.
  if (engine::Object* o = EasyDifficultyObj.get()) o->setActive(difficulty == 0);
  if (engine::Object* o = MediumDifficultyObj.get()) o->setActive(difficulty == 1);
}

void EasyDifficultyTrigger::reflect(engine::TypeBuilder<EasyDifficultyTrigger>& t) {
  t.field("EasyDifficultyObj", &EasyDifficultyTrigger::EasyDifficultyObj)
      .field("MediumDifficultyObj", &EasyDifficultyTrigger::MediumDifficultyObj);
}

}  // namespace zelkar
