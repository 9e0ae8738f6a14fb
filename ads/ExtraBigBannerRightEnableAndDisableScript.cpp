/*
 * Connects BannerPlacement's request, show and hide steps to the facade's right big banner, which
 * has its own unit id and so exists independently of the left one.
 */
#include "ads/ExtraBigBannerRightEnableAndDisableScript.h"

#include "ads/AdsPlugin.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void ExtraBigBannerRightEnableAndDisableScript::requestBanner(AdsPlugin& ads) { ads.requestExtraBigBannerAdRight(); }
void ExtraBigBannerRightEnableAndDisableScript::showBanner(AdsPlugin& ads) { ads.showExtraBigBannerAdRight(); }
void ExtraBigBannerRightEnableAndDisableScript::hideBanner(AdsPlugin& ads) { ads.hideExtraBigBannerAdRight(); }

void ExtraBigBannerRightEnableAndDisableScript::reflect(
    engine::TypeBuilder<ExtraBigBannerRightEnableAndDisableScript>& t) {
  // Registers only this class's own flag; the show and hide ops are reflected on BannerPlacement.
  t.field("ShowExtraBigBanner", &ExtraBigBannerRightEnableAndDisableScript::ShowExtraBigBanner);
}

}  // namespace zelkar
