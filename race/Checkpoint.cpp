/*
 * Exposes the checkpoint's seconds to content under the name "timeToAdd".
 */
#include "race/Checkpoint.h"

#include "engine/core/Reflect.h"

namespace zelkar {

void Checkpoint::reflect(engine::TypeBuilder<Checkpoint>& t) { t.field("timeToAdd", &Checkpoint::timeToAdd); }

}  // namespace zelkar
