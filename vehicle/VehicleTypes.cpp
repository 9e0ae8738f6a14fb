#include "vehicle/VehicleTypes.h"

#include "engine/core/Reflect.h"

namespace zelkar {

void registerVehicleTypes() {}

}  // namespace zelkar
