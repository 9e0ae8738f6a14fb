/*
 * Runs the boost as a coroutine that suspends between lighting the flames and pushing the boat.
 * The controller is looked up again after the wait, so if it has gone by then, the push and the
 * switching off are skipped.
 */
#include "boat/JumpBoost.h"

#include "boat/BoatBody.h"
#include "boat/NOSController.h"
#include "engine/core/Object.h"

#include <spdlog/spdlog.h>

namespace zelkar {

namespace {
constexpr float kJumpBoostDelay = 3.0f;
constexpr float kJumpBoost = 20.0f;  // velocity change, m/s

void showFlames(const engine::Handle<NOSController>& nos, bool on) {
  if (NOSController* n = nos.get())
    if (engine::Object* f = n->carFlames.get()) f->setActive(on);
}
}  // namespace

// The handle is passed by value so that the coroutine keeps its own copy across the wait; a
// reference could outlive what it refers to.
engine::Routine jumpBoost(engine::Handle<NOSController> nos) {
  showFlames(nos, true);
  co_await engine::seconds(kJumpBoostDelay);
  if (NOSController* n = nos.get()) pushForward(n->CurrentPlayerVehicle.get(), kJumpBoost);
  spdlog::debug("HAAHAHAHAAHHAHA");
  showFlames(nos, false);
}

}  // namespace zelkar
