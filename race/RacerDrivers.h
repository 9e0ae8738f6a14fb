#pragma once
// Who drives a racer's boat. The race switches drivers at three moments: nobody drives
// on the grid (the vehicle refuses control until the start), a finished racer's driver
// is switched off, and a knocked-out player's boat is handed to the opponent driver.
//
// The opponent driver (OpponentControl) is reached through the type registry by name,
// so the hand-over works as soon as that class is registered.
#include "engine/core/Value.h"

#include <string_view>

namespace engine {
class Object;
}

namespace zelkar {

/// Sets the can-control flag of the racer's vehicle controller, when it has one.
void setVehicleControllable(engine::Object& racer, bool on);
/// Switches off the racer's driver (player input or opponent driver) and its vehicle.
void switchOffDriver(engine::Object& racer);
/// Gives the boat to the opponent driver from now on (adds or enables OpponentControl);
/// false when no opponent driver is registered.
bool handOverToOpponentDriver(engine::Object& racer);
/// Runs a named operation of the racer's opponent driver; false when it has none.
bool callOpponentDriver(engine::Object& racer, std::string_view op, const engine::Value& arg = {});

}  // namespace zelkar
