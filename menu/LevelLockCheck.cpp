/*
 * Shows or hides the lock covers of the level panels from the stored unlock keys. Content fills
 * the cover table through fields generated by reflect, and start then walks the same table once.
 */
#include "menu/LevelLockCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/storage/Storage.h"
#include "menu/MainMenuBoatVavarir.h"
#include "state/Keys.h"

namespace zelkar {

namespace {

// Indexed by difficulty, in the same order as the first index of `covers`.
constexpr const char* kCoverStems[3] = {"ELockLevel", "MLockLevel", "HLockLevel"};

/// One content field per cover ("ELockLevel7"), backed by its slot of the cover table.
void coverField(engine::TypeBuilder<LevelLockCheck>& t, int difficulty, int level) {
  using Codec = engine::FieldCodec<engine::Handle<engine::Object>>;
  // Level 7 goes to slot 5, the same shift that cover() applies.
  const std::size_t slot = static_cast<std::size_t>(level - LevelLockCheck::kFirstLockedLevel);
  engine::FieldInfo f;
  f.name = kCoverStems[difficulty] + std::to_string(level);
  // Difficulty and slot are captured by value because the function is kept in the field list and
  // runs after this call has returned.
  f.read = [difficulty, slot](engine::Component* self, const nlohmann::json& j, engine::LoadContext& ctx) {
    Codec::read(j, static_cast<LevelLockCheck*>(self)->covers[difficulty][slot], ctx);
  };
  f.get = [difficulty, slot](const engine::Component* self) {
    return Codec::value(static_cast<const LevelLockCheck*>(self)->covers[difficulty][slot]);
  };
  t.info().fields.push_back(std::move(f));
}

}  // namespace

void LevelLockCheck::start() {
  const engine::Storage& s = engine().storage();
  // A cover that content left unset gives null and is skipped.
  for (int difficulty = 0; difficulty < 3; ++difficulty)
    for (int level = kFirstLockedLevel; level <= kLastLevel; ++level)
      if (engine::Object* c = cover(difficulty, level)) {
        // Only exactly 1 opens a level; 0, 2 or an absent key keep the cover.
        c->setActive(s.getInt(*state::unlockedLevelKey(difficulty, level)) != 1);
      }
}

// Generates 33 fields, 11 levels for each of three difficulties, so changing the level constants
// also changes the names content can use.
void LevelLockCheck::reflect(engine::TypeBuilder<LevelLockCheck>& t) {
  for (int difficulty = 0; difficulty < 3; ++difficulty)
    for (int level = kFirstLockedLevel; level <= kLastLevel; ++level) coverField(t, difficulty, level);
  t.field("MainMenuBoatVavarirScript", &LevelLockCheck::MainMenuBoatVavarirScript);
}

}  // namespace zelkar
