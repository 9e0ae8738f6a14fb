#pragma once
// An object that hides itself 2.5 s after it is shown. Every frame it is active it asks
// for DisableObjects 2.5 s later; the requests are never merged, so the tail of them
// still hides the object again if it is shown once more within those 2.5 s.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class DisableObjecta : public engine::Behaviour {
 public:
  void DisableObjects();

  void update() override;

  static void reflect(engine::TypeBuilder<DisableObjecta>& t);
};

}  // namespace zelkar
