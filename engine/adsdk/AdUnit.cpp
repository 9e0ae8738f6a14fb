/*
 * Passes load requests and queued events on to the SDK, events with a weak reference to the ad.
 */
#include "engine/adsdk/AdUnit.h"

#include "engine/adsdk/AdSdk.h"

namespace engine {

void AdUnit::beginLoad(const AdRequest& request) { sdk_.scheduleLoad(*this, request); }

void AdUnit::post(std::function<void()> f) { sdk_.post(weak_from_this(), std::move(f)); }

}  // namespace engine
