#pragma once
// On one wheel collider of the boat: looks at what the wheel touches each frame. On
// water (a collider on layer 10) the spray shows above 10 km/h and the on-water meshes
// replace the tyre meshes; on anything else the tyres show and the spray hides. A wheel
// in the air leaves both as they were.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/Physics.h"

#include <vector>

namespace engine {
class MeshRenderer;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class VantorCarController;

class DetectingCollisionWithGround : public engine::Behaviour {
 public:
  /// The last ground contact of the wheel.
  engine::WheelHit hit;
  engine::Handle<engine::WheelCollider> wc;
  /// Spray effects; elements 0 and 1 are used.
  std::vector<engine::Handle<engine::Object>> WaterParticles;
  engine::Handle<VantorCarController> Vantor;
  /// 0-3 show off the water, 4-7 on it.
  std::vector<engine::Handle<engine::MeshRenderer>> Tyres;

  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<DetectingCollisionWithGround>& t);

 private:
  void showSpray(bool on);
  void showWaterLook(bool onWater);
};

}  // namespace zelkar
