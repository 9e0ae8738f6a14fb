#pragma once
// Puts a racer back on the course: stopped, at a path node raised by 0.1 and facing
// along it, with every object below the racer on the "IgnoreCollision" layer (the
// racer's own object keeps its layer) for `ignoreCollisionTime` seconds of game time,
// after which they go back to "Default". Run by the race manager.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace zelkar {

engine::Routine respawnRoutine(engine::Handle<engine::Object> racer, engine::Vec3 position, engine::Quat rotation,
                               float ignoreCollisionTime);

/// Moves every object below `root` (not `root` itself) to a physics layer.
void setLayerBelow(engine::Object& root, int layer);

}  // namespace zelkar
