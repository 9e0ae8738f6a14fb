/*
 * Pays out a finishing place by writing to storage and updating the reward display. Each call
 * first pays the scene's reward table, then takes either the win or the loss branch. Those
 * branches use two flags on the race as one-shot latches and leave markers in storage. The end of
 * the code reads and exposes reward table entries for content.
 */
#include "race/RaceRewards.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "race/RaceManager.h"
#include "race/RaceUI.h"
#include "state/Keys.h"
#include "vehicle/VantorCarController.h"

#include <array>

namespace zelkar {

CashReward cashForDifficulty(int difficulty) {
  switch (difficulty) {
    case 0: return {1000, "1000+"};
    case 1: return {2000, "2000+"};
    default: return {3000, "3000+"};
  }
}

std::optional<int> levelOpenedBy(int sceneIndex) {
  if (sceneIndex == 7) return 9;  // level 8 is never opened by a race
  if (sceneIndex >= 1 && sceneIndex <= 11 && sceneIndex != 8) return sceneIndex + 1;
  return std::nullopt;
}

// Stops at the first level not stored as 1. The keys are dereferenced unchecked, so every
// difficulty and level listed here must have one.
bool everyOtherLevelOpen(const engine::Storage& storage) {
  constexpr std::array<int, 10> kLevels{2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
  for (int difficulty = 0; difficulty < 3; ++difficulty)
    for (int level : kLevels)
      if (storage.getInt(*state::unlockedLevelKey(difficulty, level)) != 1) return false;
  return true;
}

void RaceRewards::apply(int position) {
  applyRewardTable(position);
  // Any place but 1 counts as a loss. The branch taken clears its own flag, so a repeated call
  // does not pay the win cash twice.
  if (position == 1) {
    if (race_.LevelClearAd) applyWin();
  } else if (race_.LevelFailedAd) {
    applyLoss();
  }
}

void RaceRewards::applyRewardTable(int position) {
  // Places count from 1 and entries from 0. With two entries, place 2 reads entry 1 and place 3
  // gets nothing from the table.
  if (position < 1 || position > static_cast<int>(race_.raceRewards.size())) return;
  const RaceReward& reward = race_.raceRewards[position - 1];
  engine::Storage& store = race_.engine().storage();
  RaceUI* ui = RaceUI::instance.get();
  if (reward.currency > 0) {
    const std::string key(kGeneralCurrencyKey);
    store.setInt(key, store.getInt(key) + reward.currency);
    if (ui) ui->ShowRewardCurrency(reward.currency);
  }
  const std::string* unlocks[2] = {&reward.vehicleUnlock, &reward.trackUnlock};
  for (int k = 0; k < 2; ++k) {
    const std::string& name = *unlocks[k];
    // The unlock's name is itself the storage key. One already set to 1 is skipped, so it is not
    // announced again.
    if (name.empty() || store.getInt(name) == 1) continue;
    store.setInt(name, 1);
    if (ui) ui->ShowRewardUnlock(k, name);
  }
}

void RaceRewards::applyWin() {
  engine::Storage& store = race_.engine().storage();
  // Tested before this win's own level is written below, so the win that opens the last missing
  // level does not set kNosOff yet.
  if (everyOtherLevelOpen(store)) store.setInt(state::kNosOff, 1);
  if (VantorCarController* v = race_.Vantor_CarControllerV3Script.get()) v->raceStart = false;

  const int difficulty = store.getInt(state::kDifficultyDb);
  const CashReward cash = cashForDifficulty(difficulty);
  store.setInt(state::kCashDB, store.getInt(state::kCashDB) + cash.amount);
  if (engine::Text* t = race_.CashText.get()) t->text = std::string(cash.text);
  if (engine::Object* panel = race_.CashUIPanel.get()) panel->setActive(true);

  // The level opens in the difficulty just played: a win on scene 7 at difficulty 1 pays 2000 and
  // sets the key for level 9 of difficulty 1. Without a level or a key nothing is opened, but the
  // cash is still paid.
  if (std::optional<int> level = levelOpenedBy(race_.scene().buildIndex()))
    if (std::optional<std::string> key = state::unlockedLevelKey(difficulty, *level)) store.setInt(*key, 1);

  store.setInt(state::kLvlCompleteAdCallDB, 1);
  store.setInt(state::kNext, 1);
  race_.LevelClearAd = false;
}

void RaceRewards::applyLoss() {
  engine::Storage& store = race_.engine().storage();
  store.setInt(state::kLvlFailedAdCallDB, 1);
  store.setInt(state::kNext, 0);
  race_.LevelFailedAd = false;
}

}  // namespace zelkar

// ---- the reward table in content ----------------------------------------------------------

namespace engine {

void FieldCodec<zelkar::RaceReward>::read(const nlohmann::json& j, zelkar::RaceReward& out, LoadContext& ctx) {
  if (!j.is_object()) return ctx.fail("expected a reward {\"currency\", \"vehicleUnlock\", \"trackUnlock\"}");
  // The pointer is extended for each key and restored only after success, so on failure it still
  // names the offending entry. Absent keys leave their fields in out unchanged.
  const std::string base = ctx.pointer;
  for (const auto& [key, v] : j.items()) {
    ctx.pointer = base + "/" + key;
    if (key == "currency")
      FieldCodec<int>::read(v, out.currency, ctx);
    else if (key == "vehicleUnlock")
      FieldCodec<std::string>::read(v, out.vehicleUnlock, ctx);
    else if (key == "trackUnlock")
      FieldCodec<std::string>::read(v, out.trackUnlock, ctx);
    else
      ctx.fail("unknown reward key '" + key + "'");
    if (ctx.failed()) return;
  }
  ctx.pointer = base;
}

Value FieldCodec<zelkar::RaceReward>::value(const zelkar::RaceReward& r) {
  return Value::listOf({Value::integer(r.currency), Value::string(r.vehicleUnlock), Value::string(r.trackUnlock)});
}

}  // namespace engine
