/*
 * Chooses the boat's wake effect afresh on every physics step: none while a stunt hides it, the
 * fast one while forwardWake is set, and the resting one otherwise.
 */
#include "boat/WaterEffcetControoler.h"

#include "boat/PLayerCol.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "vehicle/VantorCarController.h"

namespace zelkar {

void WaterEffcetControoler::start() { show(false, true); }

void WaterEffcetControoler::fixedUpdate() {
  const PLayerCol* stunts = PLayerColScript.get();
  // Tested first so that a stunt hides the wake even while forwardWake is set. Without a stunt
  // script the wake is not hidden.
  if (stunts && stunts->WaterParticleDisableBool)
    show(false, false);
  else if (VantorCarController::forwardWake)
    show(true, false);
  else
    show(false, true);
}

// Switches on the resting effect alone; the next fixedUpdate decides again.
void WaterEffcetControoler::Delay() {
  if (engine::Object* o = Stopparticles.get()) o->setActive(true);
}

// Sets both effects in one call, so changing state leaves no old effect running; the calls here do
// not ask for both at once.
void WaterEffcetControoler::show(bool fast, bool resting) {
  if (engine::Object* o = Speedparticles.get()) o->setActive(fast);
  if (engine::Object* o = Stopparticles.get()) o->setActive(resting);
}

void WaterEffcetControoler::reflect(engine::TypeBuilder<WaterEffcetControoler>& t) {
  using C = WaterEffcetControoler;
  t.field("Speedparticles", &C::Speedparticles)
      .field("Stopparticles", &C::Stopparticles)
      .field("PLayerColScript", &C::PLayerColScript)
      .op("Delay", &C::Delay);
}

}  // namespace zelkar
