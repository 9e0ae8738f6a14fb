#pragma once
// Spins a part of the boat (its propeller) about its local x axis while a pedal is held:
// 50 degrees a frame forward under gas (gas wins when both are held), backward under
// brake. Per frame, not per second: the spin follows the frame rate.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class AccelerateControl;

class RotatingPlayerCarTyre : public engine::Behaviour {
 public:
  engine::Handle<AccelerateControl> AC;

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<RotatingPlayerCarTyre>& t);
};

}  // namespace zelkar
