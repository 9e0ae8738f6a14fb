#pragma once
// The panel behaviour that brings the bottom banner up once it closes, unless the
// user-agreement panel is still up.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class quorin : public engine::Behaviour {
 public:
  /// The user-agreement panel: while it is up, no banner comes.
  engine::Handle<engine::Object> useragreement;

  void onDisable() override;
  static void reflect(engine::TypeBuilder<quorin>& t);
};

}  // namespace zelkar
