/*
 * Makes the boat components known to the engine by name, one registerType call per type. Each
 * string repeats its class name letter for letter, unusual spellings and capitals included, so
 * renaming a class leaves its registered name unchanged unless the string is edited too.
 */
#include "boat/BoatTypes.h"

#include "boat/AccelerateControl.h"
#include "boat/BoatRacerAnimationController.h"
#include "boat/CarStablizerInAir.h"
#include "boat/CheckNosBtn.h"
#include "boat/DetectingCollisionWithGround.h"
#include "boat/NOSController.h"
#include "boat/PLayerCol.h"
#include "boat/PlayerTextChange.h"
#include "boat/RotatingPlayerCarTyre.h"
#include "boat/WaterEffcetControoler.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void registerBoatTypes() {
  // Stunts, nitro and the drive selector.
  engine::registerType<PLayerCol>("PLayerCol");
  engine::registerType<NOSController>("NOSController");
  engine::registerType<CheckNosBtn>("CheckNosBtn");
  // Its reflect only forwards to PedalStates, so the members it describes are the ones listed
  // there.
  engine::registerType<AccelerateControl>("AccelerateControl");
  // The rider, the wheels and the looks.
  engine::registerType<BoatRacerAnimationController>("BoatRacerAnimationController");
  engine::registerType<CarStablizerInAir>("CarStablizerInAir");
  engine::registerType<DetectingCollisionWithGround>("DetectingCollisionWithGround");
  engine::registerType<PlayerTextChange>("PlayerTextChange");
  engine::registerType<RotatingPlayerCarTyre>("RotatingPlayerCarTyre");
  engine::registerType<WaterEffcetControoler>("WaterEffcetControoler");
}

}  // namespace zelkar
