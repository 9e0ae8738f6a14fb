#include "ads/AdsTypes.h"

#include "engine/core/Reflect.h"

namespace zelkar {

void registerAdsTypes() {}

}  // namespace zelkar
