#pragma once
// A house-ad card's button: opens the promoted game's page.
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class AdsClickInGameScript : public engine::Behaviour {
 public:
  /// The web address the card opens (scene content).
  std::string ClickAds;

  void OpenGameOnClick();
  static void reflect(engine::TypeBuilder<AdsClickInGameScript>& t);
};

}  // namespace zelkar
