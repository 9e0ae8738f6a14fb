#pragma once
// A camera that follows a boat from behind and above (the chase camera "PlayerCam" and
// the far camera "FarCam" of the boat templates). It follows the boat's heading only, so
// a roll or a flip of the boat does not spin the picture.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class Object;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class VehicleCamera : public engine::Behaviour {
 public:
  /// The boat followed; the template root when not set.
  engine::Handle<engine::Object> target;
  float distance = 9;
  float height = 3.2f;
  /// Height above the boat the camera looks at.
  float lookHeight = 1.2f;
  /// How quickly the camera catches up with the boat's position / heading (per second).
  float followRate = 6;
  float turnRate = 4;

  void start() override;
  void lateUpdate() override;

  static void reflect(engine::TypeBuilder<VehicleCamera>& t);

 private:
  void placeAt(float yawDegrees, float t);
  float yaw_ = 0;
  engine::Vec3 smoothed_{0};
  bool placed_ = false;
};

}  // namespace zelkar
