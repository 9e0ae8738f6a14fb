#pragma once
// A menu notice that closes itself: its own button calls Close, and when autoHideSeconds
// is above 0 it also goes away that long after it was shown (the garage's "not enough
// cash" notice, which the garage itself never hides).
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class MenuPopup : public engine::Behaviour {
 public:
  /// Seconds of game time the notice stays up once shown; 0 keeps it until Close.
  float autoHideSeconds = 0;

  /// Hides the notice's object.
  void Close();

  void onEnable() override;
  void onDisable() override;
  static void reflect(engine::TypeBuilder<MenuPopup>& t);
};

}  // namespace zelkar
