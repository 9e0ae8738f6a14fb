/*
 * Scenery registration hook with an empty body; calling it registers nothing.
 */
#include "scenery/SceneryTypes.h"

#include "engine/core/Reflect.h"

namespace zelkar {

void registerSceneryTypes() {}

}  // namespace zelkar
