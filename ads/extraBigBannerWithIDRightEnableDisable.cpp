/*
 * Supplies a banner placed at the top left, with its unit taken from ID. The show and hide calls
 * carry no position: they find the banner by the ID it was requested under, so ID must not change
 * in between.
 */
#include "ads/extraBigBannerWithIDRightEnableDisable.h"

#include "ads/AdsPlugin.h"
#include "ads/MediationSettings.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void extraBigBannerWithIDRightEnableDisable::requestBanner(AdsPlugin& ads) {
  // The size is a shared static, so changing it there affects later requests of this banner too.
  ads.requestBannerWithId(ID, MediationSettings::ExtraBigBannerSizeSmall, engine::AdPosition::TopLeft);
}
void extraBigBannerWithIDRightEnableDisable::showBanner(AdsPlugin& ads) { ads.showBannerWithId(ID); }
void extraBigBannerWithIDRightEnableDisable::hideBanner(AdsPlugin& ads) { ads.hideBannerWithId(ID); }

void extraBigBannerWithIDRightEnableDisable::reflect(engine::TypeBuilder<extraBigBannerWithIDRightEnableDisable>& t) {
  t.field("ShowExtraBigBanner", &extraBigBannerWithIDRightEnableDisable::ShowExtraBigBanner)
      .field("ID", &extraBigBannerWithIDRightEnableDisable::ID);
}

}  // namespace zelkar
