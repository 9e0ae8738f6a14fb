#pragma once
// The race scene's drive selector (forward, neutral, reverse; see PedalStates) and the
// place where the boat's cosmetics find the pedal buttons. No per-frame work.
#include "boat/PedalStates.h"
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class AccelerateControl : public engine::Behaviour, public PedalStates {
 public:
  void awake() override;
  static void reflect(engine::TypeBuilder<AccelerateControl>& t);
};

}  // namespace zelkar
