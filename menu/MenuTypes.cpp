#include "menu/MenuTypes.h"

#include "engine/core/Reflect.h"

namespace zelkar {

void registerMenuTypes() {}

}  // namespace zelkar
