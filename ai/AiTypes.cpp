#include "ai/AiTypes.h"

#include "engine/core/Reflect.h"

namespace zelkar {

void registerAiTypes() {}

}  // namespace zelkar
