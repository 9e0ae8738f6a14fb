#include "ai/AiTypes.h"

#include "ai/Autopilot.h"
#include "ai/Brakezone.h"
#include "ai/OpponentControl.h"
#include "ai/RaceTally.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void registerAiTypes() {
  // The opponent driver of the main races and the brake zones it obeys.
  engine::registerType<OpponentControl>("OpponentControl");
  engine::registerType<Brakezone>("Brakezone");
  // The autopilot that drives the player's boat, and the tally of the races it drives.
  engine::registerType<Autopilot>("Autopilot");
  engine::registerType<RaceTally>("RaceTally");
}

}  // namespace zelkar
