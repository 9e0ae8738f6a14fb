#pragma once
// The user-agreement dialog's close button.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class agreement : public engine::Behaviour {
 public:
  /// The user-agreement dialog.
  engine::Handle<engine::Object> dialog;

  void close();
  static void reflect(engine::TypeBuilder<agreement>& t);
};

}  // namespace zelkar
