#pragma once
// Scenery or obstacles of a level that exist only on one difficulty: before the first
// frame, easy ("DifficultyDb" 0) shows EasyDifficultyObj and hides MediumDifficultyObj,
// medium (1) the other way round, anything else (hard) hides both.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class EasyDifficultyTrigger : public engine::Behaviour {
 public:
  engine::Handle<engine::Object> EasyDifficultyObj;
  engine::Handle<engine::Object> MediumDifficultyObj;

  void start() override;

  static void reflect(engine::TypeBuilder<EasyDifficultyTrigger>& t);
};

}  // namespace zelkar
