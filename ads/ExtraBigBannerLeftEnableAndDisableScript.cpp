/*
 * Connects BannerPlacement's request, show and hide steps to the facade's left big banner, whose
 * unit, size and position AdsPlugin reads from MediationSettings.
 */
#include "ads/ExtraBigBannerLeftEnableAndDisableScript.h"

#include "ads/AdsPlugin.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void ExtraBigBannerLeftEnableAndDisableScript::requestBanner(AdsPlugin& ads) { ads.requestExtraBigBannerAdLeft(); }
void ExtraBigBannerLeftEnableAndDisableScript::showBanner(AdsPlugin& ads) { ads.showExtraBigBannerAdLeft(); }
void ExtraBigBannerLeftEnableAndDisableScript::hideBanner(AdsPlugin& ads) { ads.hideExtraBigBannerAdLeft(); }

void ExtraBigBannerLeftEnableAndDisableScript::reflect(
    engine::TypeBuilder<ExtraBigBannerLeftEnableAndDisableScript>& t) {
  // Exposes the flag by name; the show and hide ops are reflected on BannerPlacement.
  t.field("ShowExtraBigBanner", &ExtraBigBannerLeftEnableAndDisableScript::ShowExtraBigBanner);
}

}  // namespace zelkar
