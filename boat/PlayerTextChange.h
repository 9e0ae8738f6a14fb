#pragma once
// Paints the boat with the scheme chosen in the garage ("PlyerMatSelDB" 1-4), once,
// before the first frame. Any other value keeps the paint the boat has in the scene.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace engine {
struct Material;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class PlayerTextChange : public engine::Behaviour {
 public:
  /// The painted parts, each with a mesh renderer.
  std::vector<engine::Handle<engine::Object>> ThisObjMaterials;
  std::shared_ptr<engine::Material> MatObj1;
  std::shared_ptr<engine::Material> MatObj2;
  std::shared_ptr<engine::Material> MatObj3;
  std::shared_ptr<engine::Material> MatObj4;

  void start() override;

  static void reflect(engine::TypeBuilder<PlayerTextChange>& t);
};

}  // namespace zelkar
