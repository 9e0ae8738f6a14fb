/*
 * Ties the shared placement flow to the facade's standard banner: BannerPlacement decides when to
 * request, show or hide, and AdsPlugin supplies unit, size and position from MediationSettings.
 */
#include "ads/BannerEnableAndDisableScript.h"

#include "ads/AdsPlugin.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void BannerEnableAndDisableScript::requestBanner(AdsPlugin& ads) { ads.requestBannerAd(); }
void BannerEnableAndDisableScript::showBanner(AdsPlugin& ads) { ads.showBannerAd(); }
void BannerEnableAndDisableScript::hideBanner(AdsPlugin& ads) { ads.hideBannerAd(); }

void BannerEnableAndDisableScript::reflect(engine::TypeBuilder<BannerEnableAndDisableScript>& t) {
  t.field("ShowBanner", &BannerEnableAndDisableScript::ShowBanner);
}

}  // namespace zelkar
