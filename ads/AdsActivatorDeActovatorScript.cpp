/*
 * Turns this panel's enable into the facade's hide broadcast and its disable into the show
 * broadcast, reaching only placements registered at that moment.
 */
#include "ads/AdsActivatorDeActovatorScript.h"

#include "ads/AdsPlugin.h"

namespace zelkar {

void AdsActivatorDeActovatorScript::onEnable() {
  if (AdsPlugin* ads = AdsPlugin::instance(engine())) ads->hideAllAds();
}

void AdsActivatorDeActovatorScript::onDisable() {
  if (AdsPlugin* ads = AdsPlugin::instance(engine())) ads->showAllAds();
}

}  // namespace zelkar
