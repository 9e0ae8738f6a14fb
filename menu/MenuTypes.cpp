/*
 * Registers the menu's three behaviour types with the engine, each under its class name as a
 * string.
 */
#include "menu/MenuTypes.h"

#include "engine/core/Reflect.h"
#include "menu/LevelLockCheck.h"
#include "menu/MainMenuBoatVavarir.h"
#include "menu/MenuPopup.h"

namespace zelkar {

void registerMenuTypes() {
  engine::registerType<MainMenuBoatVavarir>("MainMenuBoatVavarir");
  engine::registerType<LevelLockCheck>("LevelLockCheck");
  engine::registerType<MenuPopup>("MenuPopup");
}

}  // namespace zelkar
