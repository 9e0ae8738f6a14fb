/*
 * Copies the saved boat and racer name into the current RaceManager, and does nothing when there
 * is none.
 */
#include "race/DataLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/storage/Storage.h"
#include "race/RaceManager.h"
#include "state/Keys.h"

#include <spdlog/spdlog.h>

namespace zelkar {

void DataLoader::LoadRacePreferences() {
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  engine::Storage& store = engine().storage();
  // Without a saved vehicle the manager keeps the playerCar it already has. A saved one replaces
  // it even when no template is found, which leaves playerCar empty and logs the path.
  if (store.hasKey(state::kPlayerVehicle)) {
    const std::string path = ResourceFolder + store.getString(state::kPlayerVehicle);
    race->playerCar = engine().assets().templ(path);
    if (!race->playerCar) spdlog::info("DataLoader: no boat template '{}'", path);
  }
  if (store.hasKey(state::kPlayerName)) {
    std::string name = store.getString(state::kPlayerName);
    if (!name.empty()) race->playerName = std::move(name);
  }
}

void DataLoader::reflect(engine::TypeBuilder<DataLoader>& t) {
  t.field("ResourceFolder", &DataLoader::ResourceFolder).op("LoadRacePreferences", &DataLoader::LoadRacePreferences);
}

}  // namespace zelkar
