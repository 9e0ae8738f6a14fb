/*
 * Exposes the zone's speed limit by name through the reflection data.
 */
#include "ai/Brakezone.h"

#include "engine/core/Reflect.h"

namespace zelkar {

void Brakezone::reflect(engine::TypeBuilder<Brakezone>& t) { t.field("targetSpeed", &Brakezone::targetSpeed); }

}  // namespace zelkar
