/*
 * Supplies the unit, size and corner of one banner, while the base class works through these
 * overrides. Request, show and hide all name the banner by ID, so they act on the same one.
 */
#include "ads/extraBigBannerWithIDLeftEnableDisable.h"

#include "ads/AdsPlugin.h"
#include "ads/MediationSettings.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void extraBigBannerWithIDLeftEnableDisable::requestBanner(AdsPlugin& ads) {
  // ExtraBigBannerSizeSmall starts as 300 by 40, unlike the 250 by 250 of ExtraBigBannerSize.
  ads.requestBannerWithId(ID, MediationSettings::ExtraBigBannerSizeSmall, engine::AdPosition::TopRight);
}
void extraBigBannerWithIDLeftEnableDisable::showBanner(AdsPlugin& ads) { ads.showBannerWithId(ID); }
void extraBigBannerWithIDLeftEnableDisable::hideBanner(AdsPlugin& ads) { ads.hideBannerWithId(ID); }

void extraBigBannerWithIDLeftEnableDisable::reflect(engine::TypeBuilder<extraBigBannerWithIDLeftEnableDisable>& t) {
  t.field("ShowExtraBigBanner", &extraBigBannerWithIDLeftEnableDisable::ShowExtraBigBanner)
      .field("ID", &extraBigBannerWithIDLeftEnableDisable::ID);
}

}  // namespace zelkar
