/*
 * Registers the component and behaviour types of the engine first, then those of the game, through
 * one function per module.
 */
#include "app/GameTypes.h"

#include "ads/AdsTypes.h"
#include "ai/AiTypes.h"
#include "boat/BoatTypes.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Ui.h"
#include "menu/MenuTypes.h"
#include "race/RaceTypes.h"
#include "scenery/SceneryTypes.h"
#include "vehicle/VehicleTypes.h"

namespace zelkar {

void registerAllTypes() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a second call returns at once and no type is registered twice from
  // here.
  done = true;
  engine::registerUiTypes();
  engine::registerAudioTypes();
  engine::registerRenderTypes();
  engine::registerPhysicsTypes();
  engine::registerAnimTypes();
  registerVehicleTypes();
  registerRaceTypes();
  registerBoatTypes();
  registerAiTypes();
  registerMenuTypes();
  registerSceneryTypes();
  registerAdsTypes();
}

}  // namespace zelkar
