#pragma once
// The jump boost: entering an "inAir" ramp volume lights the nitro flames, and 3 s later
// the boat gets a push of 20 m/s along its forward axis and the flames go out. It runs
// as the player input behaviour's routine JumpNOSActivate, one routine per entry (they
// overlap when the boat enters several volumes within 3 s). It neither needs nor
// touches the nitro gauge, and does not wait for the race start.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace zelkar {

class NOSController;

/// The routine's body, on the flames and boat of `nos` (read when each step runs).
engine::Routine jumpBoost(engine::Handle<NOSController> nos);

}  // namespace zelkar
