/*
 * Registers three engine types under their own class names; VehicleDrive and VehicleInput are left
 * out, since the controller owns them directly.
 */
#include "vehicle/VehicleTypes.h"

#include "engine/core/Reflect.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VantorCarController.h"
#include "vehicle/VehicleCamera.h"

namespace zelkar {

void registerVehicleTypes() {
  engine::registerType<VantorCarController>("VantorCarController");
  engine::registerType<SteeringWheel>("SteeringWheel");
  engine::registerType<VehicleCamera>("VehicleCamera");
}

}  // namespace zelkar
