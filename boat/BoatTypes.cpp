#include "boat/BoatTypes.h"

#include "engine/core/Reflect.h"

namespace zelkar {

void registerBoatTypes() {}

}  // namespace zelkar
