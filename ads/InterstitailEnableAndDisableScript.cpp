/*
 * On each enable, asks the ad facade for one interstitial unit and then shows that unit, or does
 * nothing without a facade.
 */
#include "ads/InterstitailEnableAndDisableScript.h"

#include "ads/AdsPlugin.h"
#include "ads/MediationSettings.h"

namespace zelkar {

void InterstitailEnableAndDisableScript::onEnable() {
  AdsPlugin* ads = AdsPlugin::instance(engine());
  if (!ads) return;
  ads->requestInterstitial(MediationSettings::interOnModeSelection);
  ads->showInterstitial(MediationSettings::interOnModeSelection);
}

}  // namespace zelkar
