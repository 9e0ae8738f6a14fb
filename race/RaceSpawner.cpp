/*
 * Fills the starting grid: it collects the slots, fits the race size to them, picks opponent
 * templates, and places one racer per slot. Each placed racer is given its race components and
 * held still. Only when all are placed are they counted, named and shown in the standings, and the
 * countdown starts here unless a starting grid panel is to start it. Sizes and picks are written
 * to or read from the RaceManager, so its settings must be final before spawnRacers runs.
 */
#include "race/RaceSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "race/PlayerControl.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RaceUI.h"
#include "race/RacerDrivers.h"
#include "race/RankManager.h"
#include "race/Statistics.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string_view>

namespace zelkar {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";
constexpr int kMostLaps = 1000;
const char* const kDefaultNamesText = "text/RacerNames";

std::string withoutCloneSuffix(const std::string& name) {
  if (name.size() >= kCloneSuffix.size() &&
      std::string_view(name).substr(name.size() - kCloneSuffix.size()) == kCloneSuffix)
    return name.substr(0, name.size() - kCloneSuffix.size());
  return name;
}

}  // namespace

void RaceSpawner::spawnRacers() {
  RaceManager& r = race_;
  r.spawnpoints.clear();
  if (engine::Object* container = r.spawnpointContainer.get())
    for (engine::Object* slot : container->children()) r.spawnpoints.push_back(slot);
  // Must come before the start rank and the opponents are worked out, as both use the clamped
  // totalRacers. It also keeps the slot index below within range.
  clampRaceSize(static_cast<int>(r.spawnpoints.size()));

  if (!r.playerCar) {
    spdlog::info("Please add a player vehicle!");
    return;
  }
  if (r.spawnpoints.empty()) {
    spdlog::info("RaceManager: the grid has no slots, no racer is placed");
    return;
  }
  if (r._playerSpawnPosition == PlayerSpawnPosition::Randomized)
    r.playerStartRank = r.engine().random().range(1, r.totalRacers);

  std::vector<const engine::Template*> opponents = pickOpponents(r.totalRacers - 1);
  std::vector<engine::Object*> racers;
  std::size_t next = 0;
  for (int i = 0; i < r.totalRacers; ++i) {
    engine::Object* slot = r.spawnpoints[i].get();
    if (!slot) continue;
    // Ranks count from 1 and slots from 0, so start rank 4 puts the player in slot 3.
    const bool player = i == r.playerStartRank - 1;
    // Opponents are used up in picked order, and the player's slot takes none. When they run out,
    // the remaining slots stay empty, so without opponent templates the player races alone.
    const engine::Template* t = player ? r.playerCar.get() : (next < opponents.size() ? opponents[next++] : nullptr);
    if (!t) continue;
    if (engine::Object* racer = spawnOne(*t, *slot, player)) racers.push_back(racer);
  }

  if (RankManager* ranks = RankManager::instance.get()) ranks->RefreshRacerCount();
  // Names are set before the standings refresh, so that it can already show them.
  nameRacers(racers);
  if (RaceUI* ui = RaceUI::instance.get()) ui->RefreshStandings();
  if (!r.showStartingGrid) r.StartCountdown();
}

void RaceSpawner::clampRaceSize(int slots) {
  RaceManager& r = race_;
  // The floor of 1 holds even with no slots and keeps the bounds of the next clamp valid. With 5
  // slots, 6 racers become 5 and a start rank of 6 becomes 5.
  r.totalRacers = std::max(1, std::min(r.totalRacers, slots));
  r.playerStartRank = std::clamp(r.playerStartRank, 1, r.totalRacers);
  r.totalLaps = std::clamp(r.totalLaps, 1, kMostLaps);
}

// Null templates are dropped first, so size counts usable ones only. Order mode takes the first
// count templates, but falls back to random picks when repeats are allowed or needed: 4 opponents
// from 3 templates are drawn at random even in Order mode.
std::vector<const engine::Template*> RaceSpawner::pickOpponents(int count) {
  RaceManager& r = race_;
  std::vector<const engine::Template*> pool;
  for (const auto& t : r.opponentCars)
    if (t) pool.push_back(t.get());
  std::vector<const engine::Template*> picked;
  if (pool.empty() || count <= 0) return picked;
  engine::Random& rng = r.engine().random();
  const int size = static_cast<int>(pool.size());
  // Too few templates for the field: repeats are the only way to fill the grid.
  const bool repeats = r.allowDuplicateRacers || size < count;
  if (r._aiSpawnType == AiSpawnType::Order && !repeats) {
    picked.assign(pool.begin(), pool.begin() + count);
  } else if (repeats) {
    for (int k = 0; k < count; ++k) picked.push_back(pool[rng.range(0, size)]);
  } else {
    // Each pick leaves the pool, so no template comes twice. The pool holds at least count entries
    // here, so it cannot run empty before a draw.
    for (int k = 0; k < count; ++k) {
      const int at = rng.range(0, static_cast<int>(pool.size()));
      picked.push_back(pool[at]);
      pool.erase(pool.begin() + at);
    }
  }
  return picked;
}

engine::Object* RaceSpawner::spawnOne(const engine::Template& t, engine::Object& slot, bool player) {
  engine::LoadError error;
  engine::Object* racer =
      race_.scene().instantiate(t, slot.transform().position(), slot.transform().rotation(), nullptr, &error);
  if (!racer) {
    spdlog::info("RaceManager: cannot place '{}': {}", t.path, error.describe());
    return nullptr;
  }
  prepareRacer(*racer, player);
  return racer;
}

// Components are added only where missing, so a template that brings its own keeps it. Statistics
// must exist before SetUpForRace is called on it.
void RaceSpawner::prepareRacer(engine::Object& racer, bool player) {
  // The race records come from the race, not from the boat templates.
  Statistics* stats = racer.getComponent<Statistics>();
  if (!stats) stats = racer.addComponent<Statistics>();
  if (!racer.getComponent<ProgressTracker>()) racer.addComponent<ProgressTracker>();
  if (player && !racer.getComponent<PlayerControl>()) racer.addComponent<PlayerControl>();
  stats->SetUpForRace(race_);
  // Nobody leaves the grid before the start releases them.
  setVehicleControllable(racer, false);
  // With Custom no difficulty is sent, which leaves the opponent's driver with its own settings.
  if (!player && race_.aiDifficulty != AiDifficulty::Custom)
    callOpponentDriver(racer, "SetDifficulty", engine::Value::integer(static_cast<int>(race_.aiDifficulty)));
}

std::vector<std::string> RaceSpawner::parseNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t at = 0;
  // The <= allows a last pass at the very end of the text, where substr gives an empty line that
  // is dropped. Setting at to end + 1 then ends the loop. Blank lines and a trailing carriage
  // return are removed, so "Ann\r\n\nBob" gives two names.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(std::move(line));
    at = end + 1;
  }
  return names;
}

void RaceSpawner::nameRacers(const std::vector<engine::Object*>& racers) {
  RaceManager& r = race_;
  std::shared_ptr<engine::TextAsset> text = r.racerNames ? r.racerNames : r.engine().assets().text(kDefaultNamesText);
  std::vector<std::string> names;
  if (text)
    names = parseNames(text->text);
  else
    spdlog::info("RaceManager: no racer names text '{}'; opponents keep their template names", kDefaultNamesText);
  engine::Random& rng = r.engine().random();
  // The untouched copy refills the shrinking list. With 2 names and 3 opponents, the first two get
  // different names and the third draws from both again.
  const std::vector<std::string> all = names;
  for (engine::Object* racer : racers) {
    racer->setName(withoutCloneSuffix(racer->name()));
    Statistics* stats = racer->getComponent<Statistics>();
    if (!stats) continue;
    if (stats->isPlayer()) {
      stats->racerName = r.playerName;
      continue;
    }
    // The template name without its clone suffix stands in when the list has no names.
    stats->racerName = racer->name();
    if (all.empty()) continue;
    // Different names while the list lasts, repeats only once it runs out.
    if (names.empty()) names = all;
    const int at = rng.range(0, static_cast<int>(names.size()));
    stats->racerName = names[at];
    names.erase(names.begin() + at);
  }
}

}  // namespace zelkar
