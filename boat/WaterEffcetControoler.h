#pragma once
// Switches the boat's wake every physics step: the fast wake while the shared
// forward-wake flag is set (some boat going forward above 20 km/h), the resting ripples
// otherwise, and neither while the stunt behaviour asks for the wake to be hidden.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class PLayerCol;

class WaterEffcetControoler : public engine::Behaviour {
 public:
  engine::Handle<engine::Object> Speedparticles;
  engine::Handle<engine::Object> Stopparticles;
  engine::Handle<PLayerCol> PLayerColScript;

  /// Shows the resting ripples (until the next physics step decides again).
  void Delay();

  void start() override;
  void fixedUpdate() override;

  static void reflect(engine::TypeBuilder<WaterEffcetControoler>& t);

 private:
  void show(bool fast, bool resting);
};

}  // namespace zelkar
