#pragma once
// A time checkpoint of a checkpoint race: a trigger volume that tops up the clock of
// each racer passing it, once per lap.
//
// Content: an object with a trigger collider (BoxCollider, isTrigger true) and this
// component, placed under "CheckPointObjects" (shown only in checkpoint races) and
// below the race manager's `checkpointContainer`, which is what the display counts.
//   timeToAdd   seconds added to the passing racer's clock (default 10)
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class Checkpoint : public engine::Behaviour {
 public:
  float timeToAdd = 10;

  static void reflect(engine::TypeBuilder<Checkpoint>& t);
};

}  // namespace zelkar
