/*
 * Puts the race components into the engine's type registry in a single call, each under a text
 * name. Code that finds a class by its name depends on this having run first.
 */
#include "race/RaceTypes.h"

#include "engine/core/Reflect.h"
#include "race/CheckCompleteBtns.h"
#include "race/Checkpoint.h"
#include "race/DataLoader.h"
#include "race/DisableObjecta.h"
#include "race/EasyDifficultyTrigger.h"
#include "race/LanguageText.h"
#include "race/PlayerControl.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RaceUI.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"
#include "race/levelLoadingMenuStart.h"

namespace zelkar {

// The string, not the C++ class name, is what gets registered. Renaming a class leaves its string
// as it was, and changing a string cuts off whatever still asks for the old one, so the two are
// edited with care.
void registerRaceTypes() {
  // The main races: course, racers, race flow and display.
  engine::registerType<WaypointCircuit>("WaypointCircuit");
  engine::registerType<Checkpoint>("Checkpoint");
  engine::registerType<Statistics>("Statistics");
  engine::registerType<ProgressTracker>("ProgressTracker");
  engine::registerType<RankManager>("RankManager");
  engine::registerType<DataLoader>("DataLoader");
  engine::registerType<RaceManager>("RaceManager");
  engine::registerType<RaceUI>("RaceUI");
  engine::registerType<PlayerControl>("PlayerControl");
  // Race panels, labels and the loading panel.
  engine::registerType<LanguageText>("LanguageText");
  engine::registerType<CheckCompleteBtns>("CheckCompleteBtns");
  engine::registerType<EasyDifficultyTrigger>("EasyDifficultyTrigger");
  engine::registerType<DisableObjecta>("DisableObjecta");
  engine::registerType<levelLoadingMenuStart>("levelLoadingMenuStart");
}

}  // namespace zelkar
