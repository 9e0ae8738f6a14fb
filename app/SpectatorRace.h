#pragma once
// The spectator race: `zelkar --headless` without a script runs a main race on level 1
// with five racers and three laps, the player's boat on autopilot, and prints the
// standings as it goes (place, name, lap, gap to the leader, with a progress bar of the
// leader's race) and the results table at the end.
#include "app/Services.h"

#include <iosfwd>

namespace zelkar {

/// Writes the race choice into the saved state of `services` (give it a store in
/// memory to leave a player's save alone), loads scene 1, turns the autopilot on and
/// runs headless at `fps` until every racer is through or 20 minutes of race time have
/// passed. Returns 0 when the race ended, 1 when the time ran out, 2 when the level
/// cannot be loaded.
int runSpectatorRace(Services& services, int fps, std::ostream& out);

}  // namespace zelkar
