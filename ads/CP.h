#pragma once
// The cross-promotion buttons: the store pages of three of our other games, and the
// selection interstitial.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class CP : public engine::Behaviour {
 public:
  void ZUMRO();
  void PELTA();
  void MORVIK();
  void AD();
  static void reflect(engine::TypeBuilder<CP>& t);
};

}  // namespace zelkar
