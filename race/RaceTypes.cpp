#include "race/RaceTypes.h"

#include "engine/core/Reflect.h"

namespace zelkar {

void registerRaceTypes() {}

}  // namespace zelkar
